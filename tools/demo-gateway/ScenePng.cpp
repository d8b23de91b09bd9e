/*
 * Makes a scene's PNG by decoding the JPEG from SceneJpeg and encoding the pixels again, and keeps
 * the results in a map shared by all threads under a mutex.
 */
#include "ScenePng.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <map>
#include <mutex>

#include "SceneImage.h"

namespace demo {

namespace {

constexpr std::size_t kCacheLimit = 256;

std::string EncodePng(const std::string& key) {
    const auto jpeg = SceneJpeg(key);
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(jpeg->data()), static_cast<int>(jpeg->size()), "JPG"))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

std::shared_ptr<const std::string> ScenePng(const std::string& key) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const std::string>> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
    }
    // Encoded without the lock, so other keys are not held up. Two threads may encode the same key
    // at once; emplace then keeps the entry already there.
    auto png = std::make_shared<const std::string>(EncodePng(key));
    std::lock_guard<std::mutex> lock(mutex);
    // Callers still holding an image keep it alive through their shared_ptr.
    if (cache.size() >= kCacheLimit) cache.clear();
    cache.emplace(key, png);
    return png;
}

} // namespace demo
