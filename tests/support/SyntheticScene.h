#pragma once
// Browse-like test pictures: dark, saturated land (vegetation, soil, water)
// with white cloud and grey haze patches covering a known share of the
// pixels, encoded as JPEG with TurboJPEG.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/TestJpeg.h"

namespace sg::test {

struct SyntheticScene {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    double cloudShare = 0.0;  // share of the pixels painted as cloud or haze
};

// Land everywhere, then elliptic patches until `cloudShare` of the pixels is
// covered (hard edges, so the share is exact). Every pixel varies by up to
// `noise` levels: 18 is harsh grain, 4 about what a browse image shows.
inline SyntheticScene MakeSyntheticScene(int width, int height, double cloudShare, unsigned seed, int noiseLevels = 18) {
    SyntheticScene scene{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3), 0.0};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-noiseLevels, noiseLevels);
    // Fields of land colour, 40 px across.
    const std::uint8_t land[][3] = {{40, 100, 30}, {110, 70, 30}, {20, 40, 90}, {70, 120, 40}, {120, 60, 50}};
    std::vector<int> field(static_cast<std::size_t>((width / 40 + 1) * (height / 40 + 1)));
    for (int& f : field) f = static_cast<int>(rng() % 5);
    std::vector<bool> cloud(static_cast<std::size_t>(width) * height, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* c = land[field[static_cast<std::size_t>((y / 40) * (width / 40 + 1) + x / 40)]];
            std::uint8_t* p = &scene.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k] + noise(rng));
        }
    }
    const std::size_t target = static_cast<std::size_t>(cloudShare * width * height);
    std::size_t covered = 0;
    const int minRadius = std::max(8, std::min(width, height) / 25);
    std::uniform_int_distribution<int> radius(minRadius, minRadius * 4);
    while (covered < target) {
        const int cx = static_cast<int>(rng() % width), cy = static_cast<int>(rng() % height);
        const int rx = radius(rng), ry = radius(rng);
        const bool haze = rng() % 3 == 0;
        for (int y = std::max(0, cy - ry); y < std::min(height, cy + ry) && covered < target; ++y) {
            for (int x = std::max(0, cx - rx); x < std::min(width, cx + rx) && covered < target; ++x) {
                const double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                if (dx * dx + dy * dy > 1.0 || cloud[i]) continue;
                cloud[i] = true;
                ++covered;
                const int grey = (haze ? 200 : 240) + noise(rng) / 3;
                std::uint8_t* p = &scene.rgb[i * 3];
                p[0] = static_cast<std::uint8_t>(grey - 4);
                p[1] = static_cast<std::uint8_t>(grey);
                p[2] = static_cast<std::uint8_t>(std::min(255, grey + 6));
            }
        }
    }
    scene.cloudShare = double(covered) / (double(width) * height);
    return scene;
}

inline std::string EncodeJpeg(const std::uint8_t* rgb, int width, int height, int quality = 85,
                              int subsampling = TJSAMP_420) {
    return sg::test::EncodeTestJpeg(rgb, width, height, quality, subsampling);
}

inline std::string EncodeJpeg(const SyntheticScene& scene, int quality = 85) {
    return EncodeJpeg(scene.rgb.data(), scene.width, scene.height, quality);
}

} // namespace sg::test
