#pragma once
// Thumbnails of browse images: JPEGs decoded with libjpeg-turbo, scaled in the
// DCT domain, so the image is never decoded at full size; PNGs with libpng,
// shrunk while they are read (PngDecode.h). The kind is told by the file's
// signature, not its name. Thread-safe: every call uses its own decoder, so
// a window may call these from any number of worker threads.
#include <cstdint>
#include <string>
#include <vector>

#include "review/SceneRow.h"

namespace sg::review {

struct Thumbnail {
    int width = 0;                  // of `rgb`
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height packed RGB pixels, rows top to bottom
    ImageFacts facts;               // full width and height, bright and gap share
};

struct ThumbnailResult {
    bool ok = false;
    bool refused = false;           // beyond the limits of JpegLimits.h: not decoded at all
    std::string error;              // why not, when !ok
    Thumbnail thumbnail;
};

// Decodes the JPEG file at `path` at the smallest DCT scale (1/8, 1/4, 3/8 ...
// up to 1) whose result is at least `side` pixels on its longer side, or at
// full size when the image is smaller; the caller may shrink it further for
// display. Small images (under 512 pixels) may come a scale larger, and ones
// under 128 pixels at full size. The bright share is taken from the same
// decode on cells of 8 x 8 image pixels (smaller for small images), so it
// hardly depends on `side`: thumbnails of any size agree within 0.01. The
// gap share comes from the same decode on the same cells (GapShare.h).
// A CMYK JPEG (CMYK or YCCK, inverted as Adobe's programs write it) comes as
// RGB like any other. A PNG file comes shrunk by 1, 2, 4 or 8 alike (the
// smallest that reaches `side`), grey, palette, 16-bit and transparent ones
// as RGB, transparency laid on black.
// A file cut short or neither a JPEG nor a PNG gives ok == false and a reason; an image
// beyond the limits of JpegLimits.h (50 megapixels, or more working memory
// than the decoder is allowed; a PNG of more than 50 megapixels) is refused
// from its header before any decoding, with the reason naming its size.
// A `side` of at least the image's longer side gives it at full size.
ThumbnailResult DecodeThumbnail(const std::string& path, int side);
// The same for a JPEG or PNG already in memory.
ThumbnailResult DecodeThumbnail(const std::uint8_t* jpeg, std::size_t size, int side);

// Only the facts (full size, bright and gap share) of a JPEG or PNG file.
bool MeasureImage(const std::string& path, ImageFacts& facts, std::string* error = nullptr, bool* refused = nullptr);

} // namespace sg::review
