/*
 * Averages an image down by a whole factor while its rows arrive, so beside the result only one
 * line of sums is held. Row adds pixels into sums_ until a band of shrink_ rows is full, then
 * writes the means to out_ and clears the sums for the next band.
 */
#include "review/RgbShrink.h"

#include <algorithm>
#include <cstring>

namespace sg::review {

// Rounding up keeps the edge pixels: width 10 with shrink 4 gives (10 + 3) / 4 = 3 columns, the
// last covering 2 pixels. `out` is held by reference, so it must outlive this object.
RgbShrink::RgbShrink(int width, int height, int shrink, std::vector<std::uint8_t>& out)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      shrink_(std::max(shrink, 1)),
      outWidth_((width_ + shrink_ - 1) / shrink_),
      outHeight_((height_ + shrink_ - 1) / shrink_),
      sums_(static_cast<std::size_t>(outWidth_) * 3, 0),
      out_(out) {
    out_.assign(static_cast<std::size_t>(outWidth_) * static_cast<std::size_t>(outHeight_) * 3, 0);
}

void RgbShrink::Row(int y, const std::uint8_t* row) {
    if (y < 0 || y >= height_) return;
    if (shrink_ == 1) {
        std::memcpy(out_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 3, row,
                    static_cast<std::size_t>(width_) * 3);
        return;
    }
    std::uint32_t* sum = sums_.data();
    for (int x = 0; x < width_; x += shrink_, sum += 3) {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
        const std::uint8_t* end = row + static_cast<std::size_t>(std::min(width_, x + shrink_)) * 3;
        for (; p < end; p += 3) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
        }
    }
    // A band closes on its last row or on the image's: with height 10 and shrink 4, after rows 3,
    // 7 and 9, the last with rows = 2.
    if ((y + 1) % shrink_ != 0 && y + 1 != height_) return;
    const int band = y / shrink_;
    const int rows = y + 1 - band * shrink_;
    std::uint8_t* to = out_.data() + static_cast<std::size_t>(band) * static_cast<std::size_t>(outWidth_) * 3;
    for (int column = 0; column < outWidth_; ++column) {
        const int columns = std::min(width_, (column + 1) * shrink_) - column * shrink_;
        const auto n = static_cast<std::uint32_t>(columns * rows);
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t& s = sums_[static_cast<std::size_t>(column) * 3 + k];
            // Adding n / 2 rounds to nearest: s = 11, n = 4 gives 13 / 4 = 3.
            to[static_cast<std::size_t>(column) * 3 + k] = static_cast<std::uint8_t>((s + n / 2) / n);
            s = 0;
        }
    }
}

} // namespace sg::review
