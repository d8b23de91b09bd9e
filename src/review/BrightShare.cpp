#include "review/BrightShare.h"

#include <algorithm>

namespace sg::review {
namespace {

// Cloud, haze and snow: light (the channels' mean at least 160 of 255) and
// close to grey (the channels no further apart than 48). Land, water and
// vegetation on a browse image are darker or clearly coloured.
constexpr int kMinMean = 160;
constexpr int kMaxSpread = 48;

} // namespace

bool IsBrightGrey(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    return r + g + b >= 3 * kMinMean && high - low <= kMaxSpread;
}

double BrightShare(const std::uint8_t* rgb, std::size_t pixelCount) {
    if (pixelCount == 0) return 0.0;
    std::size_t bright = 0;
    for (std::size_t i = 0; i < pixelCount; ++i, rgb += 3) {
        if (IsBrightGrey(rgb[0], rgb[1], rgb[2])) ++bright;
    }
    return static_cast<double>(bright) / static_cast<double>(pixelCount);
}

} // namespace sg::review
