#include "review/BrightShare.h"

#include <algorithm>
#include <vector>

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

double CellBrightShare(const std::uint8_t* rgb, int width, int height, int cell) {
    if (width <= 0 || height <= 0) return 0.0;
    if (cell <= 1) return BrightShare(rgb, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int columns = (width + cell - 1) / cell;
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(columns) * 3);
    std::size_t bright = 0, cells = 0;
    for (int top = 0; top < height; top += cell) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int bottom = std::min(height, top + cell);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* p = rgb + static_cast<std::size_t>(y) * width * 3;
            std::uint32_t* sum = sums.data();
            for (int left = 0; left < width; left += cell, sum += 3) {
                std::uint32_t r = 0, g = 0, b = 0;
                for (const std::uint8_t* end = p + 3 * (std::min(width, left + cell) - left); p < end; p += 3) {
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
                sum[0] += r;
                sum[1] += g;
                sum[2] += b;
            }
        }
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t n =
                static_cast<std::uint32_t>((std::min(width, (column + 1) * cell) - column * cell) * (bottom - top));
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(column) * 3];
            bright += IsBrightGrey(static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                                   static_cast<std::uint8_t>(sum[2] / n));
            ++cells;
        }
    }
    return static_cast<double>(bright) / static_cast<double>(cells);
}

} // namespace sg::review
