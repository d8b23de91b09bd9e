#pragma once
// PNG browse images (a STAC archive's rendered previews) decoded with libpng
// into packed RGB, shrunk while they are read: a thumbnail never needs the
// whole image in memory (only an interlaced one is read whole first).
// Palette, grey, 16-bit and transparent images all come out as 8-bit RGB,
// by libpng's own transformations; transparent pixels are laid on black, as
// the no-data margin of a JPEG quick-look is black, so the gap share finds
// the footprint alike. Thread-safe: every call has its own decoder.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sg::review {

// Whether `bytes` begin with the PNG signature.
bool StartsAsPng(const std::uint8_t* bytes, std::size_t size);

struct PngDecode {
    bool ok = false;
    bool refused = false;           // beyond the pixel limit of JpegLimits.h: not decoded at all
    std::string error;              // why not, when !ok
    int width = 0;                  // the full image, from its header
    int height = 0;
    int shrink = 1;                 // the image was shrunk by this factor on each side
    int scaledWidth = 0;            // of `rgb`: width / shrink and height / shrink, rounded up
    int scaledHeight = 0;
    std::vector<std::uint8_t> rgb;  // scaledWidth * scaledHeight packed RGB pixels, rows top to bottom
};

// Decodes the PNG image in `png`, shrunk by the factor (1, 2, 4 or 8) that
// `shrinkFor` picks from its full width and height: each pixel of the result
// is the mean of a square of `shrink` x `shrink` pixels of the image (smaller
// at the right and bottom edges). An image of more pixels than the JPEG
// decoding allows (kMaxJpegPixels) is refused from its header, with a reason
// naming its size; a file cut short or damaged (a bad checksum, no end
// chunk, image data missing) gives ok == false and libpng's own reason.
PngDecode DecodePng(const std::uint8_t* png, std::size_t size, const std::function<int(int, int)>& shrinkFor);

} // namespace sg::review
