#pragma once
// Packed RGB pixels shrunk by a whole factor, a row at a time: each pixel of
// the result is the mean (rounded) of a square of `shrink` x `shrink` pixels,
// smaller at the right and bottom edges. What a decoder that cannot scale
// itself (libpng), or should not (a CMYK JPEG, whose inks must be multiplied
// before they are averaged), gives its thumbnails with.
#include <cstdint>
#include <vector>

namespace sg::review {

class RgbShrink {
public:
    // Shrinks a `width` x `height` image by `shrink` (1 or more) into `out`,
    // which is sized for it (OutWidth() x OutHeight() pixels).
    RgbShrink(int width, int height, int shrink, std::vector<std::uint8_t>& out);

    int OutWidth() const { return outWidth_; }
    int OutHeight() const { return outHeight_; }
    // Row `y` of the image (width * 3 bytes); rows come in order from 0.
    void Row(int y, const std::uint8_t* row);

private:
    int width_;
    int height_;
    int shrink_;
    int outWidth_;
    int outHeight_;
    std::vector<std::uint32_t> sums_;  // outWidth * 3, of the band of rows being summed
    std::vector<std::uint8_t>& out_;
};

} // namespace sg::review
