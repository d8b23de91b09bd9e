/*
 * Draws a made-up landscape for a granule id and encodes it as JPEG. The id is hashed, the hash
 * sets the wave frequencies, phase and colour tint, and each pixel inside a tilted frame gets
 * water, cloud or land colours from a sum of waves. SceneJpeg puts a mutex-guarded cache in front
 * and hands out shared pointers to the finished bytes.
 */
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

} // namespace

std::string EncodeSceneJpeg(const std::string& granule) {
    const std::uint32_t h = Fnv1a(granule);
    // Each frequency takes one byte of the hash and lies in 0.02..0.12; the phase runs from 0 to
    // 6.375, a little over a full turn, and the tint from 0 to 63.
    const double fx = 0.02 + (h & 0xFF) / 2550.0;
    const double fy = 0.02 + ((h >> 8) & 0xFF) / 2550.0;
    const double phase = ((h >> 16) & 0xFF) / 40.0;
    const int tint = static_cast<int>((h >> 24) & 0x3F);
    const double tilt = 0.18;  // the scene frame leans as a descending pass does

    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            // Inside the frame: rotate back and test against a square margin.
            const double cx = x - kSize / 2.0, cy = y - kSize / 2.0;
            const double u = cx * std::cos(tilt) + cy * std::sin(tilt);
            const double v = -cx * std::sin(tilt) + cy * std::cos(tilt);
            if (std::fabs(u) > kSize * 0.36 || std::fabs(v) > kSize * 0.4) {
                line[x] = qRgb(0, 0, 0);
                continue;
            }
            // The sum lies in -2.5..2.5. For land 1 and tint 10 the last branch below gives 110,
            // 170, 45.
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
