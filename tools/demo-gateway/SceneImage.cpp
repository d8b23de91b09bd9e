#include "SceneImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

namespace demo {

namespace {

constexpr int kSize = 360;
// The scene's frame: half its width across the track and half its length
// along it, as shares of the image's side.
constexpr double kHalfAcross = 0.36;
constexpr double kHalfAlong = 0.4;
// With the scan line corrector off: the scan bands along the frame, and the
// share of a band the gap between two takes at the frame's edges.
constexpr int kScanBands = 14;
constexpr double kWidestGap = 0.5;
constexpr std::size_t kCacheLimit = 512;

// Unsigned arithmetic wraps at 32 bits, so the hash, and with it the pattern, is the same on each
// run.
std::uint32_t Fnv1a(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Whether a granule (LE7 ppp rrr YYYY DDD nn) was taken from 31 May 2003 on,
// day 151 of that year, when the scan line corrector of Landsat 7 had failed.
bool TakenWithSlcOff(const std::string& granule) {
    if (granule.size() < 16 || granule.compare(0, 3, "LE7") != 0) return false;
    for (std::size_t i = 9; i < 16; ++i) {
        if (granule[i] < '0' || granule[i] > '9') return false;
    }
    const int year = std::stoi(granule.substr(9, 4));
    const int day = std::stoi(granule.substr(13, 3));
    return year > 2003 || (year == 2003 && day >= 151);
}

// Whether the point (u across the track, v along it, from the scene's centre)
// falls in a gap of a scan line corrector that is off: the scans zig-zag
// across the track uncorrected, so between neighbouring scans a wedge of no
// data opens that is nil on the centre line and widest at the east and west
// edges, once per scan band along the track.
bool InSlcGap(double u, double v) {
    const double halfAcross = kSize * kHalfAcross, halfAlong = kSize * kHalfAlong;
    const double band = 2 * halfAlong / kScanBands;
    const double width = kWidestGap * band * std::fabs(u) / halfAcross;  // the gap's width along the track
    const double into = std::fmod(v + halfAlong, band);                  // how far into its band
    return std::min(into, band - into) < width / 2;
}

} // namespace

std::string EncodeSceneJpeg(const std::string& granule) {
    const std::uint32_t h = Fnv1a(granule);
    const double fx = 0.02 + (h & 0xFF) / 2550.0;
    const double fy = 0.02 + ((h >> 8) & 0xFF) / 2550.0;
    const double phase = ((h >> 16) & 0xFF) / 40.0;
    const int tint = static_cast<int>((h >> 24) & 0x3F);
    const double tilt = 0.18;  // the scene frame leans as a descending pass does
    const bool slcOff = TakenWithSlcOff(granule);

    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            // Inside the frame: rotate back and test against a square margin.
            const double cx = x - kSize / 2.0, cy = y - kSize / 2.0;
            const double u = cx * std::cos(tilt) + cy * std::sin(tilt);
            const double v = -cx * std::sin(tilt) + cy * std::cos(tilt);
            if (std::fabs(u) > kSize * kHalfAcross || std::fabs(v) > kSize * kHalfAlong || (slcOff && InSlcGap(u, v))) {
                line[x] = qRgb(0, 0, 0);
                continue;
            }
            const double land = std::sin(u * fx + phase) + std::cos(v * fy - phase) +
                                0.5 * std::sin((u + v) * (fx + fy) * 1.7);
            int r, g, b;
            if (land < -0.6) {  // water
                r = 20;
                g = 40 + tint;
                b = 110 + static_cast<int>(30 * (land + 2));
            } else if (land > 1.2) {  // cloud
                r = g = b = 200 + static_cast<int>(20 * (land - 1.2));
            } else {  // fields and forest
                r = 60 + tint + static_cast<int>(40 * land);
                g = 90 + static_cast<int>(50 * (land + 0.6));
                b = 40 + tint / 2;
            }
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 85)) return std::string();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::shared_ptr<const std::string> SceneJpeg(const std::string& granule) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const std::string>> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(granule);
        if (it != cache.end()) return it->second;
    }
    // Encoding runs without the lock, so other requests are not held up. Two threads may encode
    // the same id at once; emplace then keeps the first entry, and both return equal bytes.
    auto jpeg = std::make_shared<const std::string>(EncodeSceneJpeg(granule));
    std::lock_guard<std::mutex> lock(mutex);
    // A full cache is emptied as a whole; callers still holding an image keep it alive through
    // their shared pointer.
    if (cache.size() >= kCacheLimit) cache.clear();
    cache.emplace(granule, jpeg);
    return jpeg;
}

} // namespace demo
