#pragma once
// The bright share of an image: the share of its pixels that are bright and
// nearly grey, which is how cloud, haze and snow look on a browse image.
#include <cstddef>
#include <cstdint>

#include "review/CellColours.h"

namespace sg::review {

// Cloud, haze and snow: light (the channels' mean at least 160 of 255) and
// close to grey (the channels no further apart than 48). Land, water and
// vegetation on a browse image are darker or clearly coloured.
inline constexpr int kBrightMinMean = 160;
inline constexpr int kBrightMaxSpread = 48;

// True for a pixel that counts as bright and nearly grey.
inline bool IsBrightGrey(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int high = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int low = r < g ? (r < b ? r : b) : (g < b ? g : b);
    return r + g + b >= 3 * kBrightMinMean && high - low <= kBrightMaxSpread;
}

// The share (0..1) of bright, nearly grey pixels among `pixelCount` packed
// RGB pixels (3 bytes each); 0 for no pixels.
double BrightShare(const std::uint8_t* rgb, std::size_t pixelCount);

// The same on a grid of cells of `cell` x `cell` pixels (smaller at the right
// and bottom edges): the share of cells whose mean colour is bright and nearly
// grey. With `cell` 1 it is the share of pixels.
double CellBrightShare(const std::uint8_t* rgb, int width, int height, int cell);
// The same on cells already averaged.
double CellBrightShare(const CellColours& cells);

} // namespace sg::review
