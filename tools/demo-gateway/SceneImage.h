#pragma once
// The browse (quick-look) JPEG of a granule: a tilted scene frame on black,
// filled with a pattern drawn from the granule id, so every scene's bytes
// differ and the same granule always gives the same bytes. A granule taken
// from 31 May 2003 on (its year and day in the id) carries the black wedges
// of Landsat 7's scan line corrector off: 14 scan bands along the track, the
// gaps between them nil on the centre line and widest at the east and west
// edges.
#include <memory>
#include <string>

namespace demo {

// The JPEG file of `granule`; thread-safe, encoded once and then kept.
std::shared_ptr<const std::string> SceneJpeg(const std::string& granule);

// Encodes without the cache.
std::string EncodeSceneJpeg(const std::string& granule);

} // namespace demo
