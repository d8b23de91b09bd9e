#pragma once
// The bright share of an image: the share of its pixels that are bright and
// nearly grey, which is how cloud, haze and snow look on a browse image.
#include <cstddef>
#include <cstdint>

namespace sg::review {

// True for a pixel that counts as bright and nearly grey.
bool IsBrightGrey(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The share (0..1) of bright, nearly grey pixels among `pixelCount` packed
// RGB pixels (3 bytes each); 0 for no pixels.
double BrightShare(const std::uint8_t* rgb, std::size_t pixelCount);

// The same on a grid of cells of `cell` x `cell` pixels (smaller at the right
// and bottom edges): the share of cells whose mean colour is bright and nearly
// grey. With `cell` 1 it is the share of pixels.
double CellBrightShare(const std::uint8_t* rgb, int width, int height, int cell);

} // namespace sg::review
