#pragma once
// Whether a body is a whole PNG image: its signature and IHDR header are read
// first, an image beyond the pixel limit of JpegLimits.h (the same for every
// browse image) is refused from that header, and anything else is decoded in
// full with libpng, row by row (one row of memory), every chunk's CRC and the
// compressed data checked through to IEND. Safe to call from several threads
// at once.
#include <string>
#include <string_view>

namespace sg::jpeg {

enum class PngState {
    Whole,    // decodes to its end without an error
    Damaged,  // begins as a PNG but is cut short or corrupt
    NotPng,   // does not begin with the PNG signature
    TooLarge, // more pixels than kMaxJpegPixels (or rows wider than the decoder may take)
};

struct PngCheck {
    PngState state = PngState::NotPng;
    int width = 0;  // from IHDR, where it reads
    int height = 0;
    std::string detail;  // libpng's own words for a damaged image; the reason, naming the size, when too large
};

PngCheck CheckPng(std::string_view bytes);

// Whether `bytes` begin with the eight bytes of the PNG signature.
bool StartsAsPng(std::string_view bytes);

} // namespace sg::jpeg
