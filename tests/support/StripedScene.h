#pragma once
// Quick-looks of Landsat-7 scenes taken with the scan line corrector off: the
// land of SyntheticScene inside a footprint tilted on a black margin, crossed
// by black stripes that widen from the scene's centre line to its sides, as
// the corrector's failure leaves them. The true gap share is counted pixel by
// pixel inside the footprint.
#include <cmath>
#include <cstdint>
#include <random>

#include "support/SyntheticScene.h"

namespace sg::test {

struct StripeLayout {
    double tiltDegrees = 12;  // the footprint's turn against the image's rows
    double footprint = 0.72;  // its width and height as a share of the image's
    int period = 0;           // pixels from one stripe to the next across the scan; 0: no stripes
    double edgeWidth = 0;     // a stripe's width at the footprint's sides, in pixels
    double centreWidth = 0;   // ... and at its centre line (a wedge when 0)
    double cloudShare = 0;    // of the land, before the stripes
};

struct StripedScene {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    double gapShare = 0;  // no-data pixels inside the footprint, over the footprint's pixels
};

inline StripedScene MakeStripedScene(int width, int height, const StripeLayout& layout, unsigned seed) {
    const SyntheticScene land = MakeSyntheticScene(width, height, layout.cloudShare, seed, 6);
    StripedScene scene{width, height, land.rgb, 0};
    std::mt19937 rng(seed + 1);
    const double turn = layout.tiltDegrees * M_PI / 180.0;
    const double halfWidth = layout.footprint * width / 2, halfHeight = layout.footprint * height / 2;
    std::size_t inside = 0, gaps = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Scene frame: u across the track (scan direction), v along it.
            const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
            const double u = dx * std::cos(turn) + dy * std::sin(turn);
            const double v = -dx * std::sin(turn) + dy * std::cos(turn);
            std::uint8_t* p = &scene.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            bool black = std::fabs(u) > halfWidth || std::fabs(v) > halfHeight;
            if (!black) {
                ++inside;
                if (layout.period > 0) {
                    const double stripeWidth = layout.centreWidth +
                                               (layout.edgeWidth - layout.centreWidth) * std::fabs(u) / halfWidth;
                    const double phase = std::fmod(v + halfHeight, static_cast<double>(layout.period));
                    if (phase < stripeWidth) {
                        black = true;
                        ++gaps;
                    }
                }
            }
            if (black) {
                const int level = static_cast<int>(rng() % 4);  // black, or nearly so
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(level);
            }
        }
    }
    scene.gapShare = inside ? static_cast<double>(gaps) / static_cast<double>(inside) : 0.0;
    return scene;
}

inline std::string EncodeJpeg(const StripedScene& scene, int quality = 85) {
    return EncodeJpeg(scene.rgb.data(), scene.width, scene.height, quality);
}

} // namespace sg::test
