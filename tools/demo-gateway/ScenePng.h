#pragma once
// A scene's browse image as a PNG, for archives that offer a rendered PNG
// preview and no JPEG: the scene's JPEG (SceneImage.h) decoded and written
// again through Qt's PNG writer.
#include <memory>
#include <string>

namespace demo {

// The PNG file for `key` (the same picture as SceneJpeg(key)); thread-safe,
// encoded once and then kept. Empty when it cannot be made.
std::shared_ptr<const std::string> ScenePng(const std::string& key);

} // namespace demo
