/*
 * Measures how much of an image is bright and nearly grey. For a grid, the mean colours of the
 * cells are counted as if they were the pixels of a smaller image.
 */
#include "review/BrightShare.h"

namespace sg::review {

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
    // Cells of one pixel need no averaging, so the pixels are counted directly.
    if (cell <= 1) return BrightShare(rgb, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return CellBrightShare(MeanCellColours(rgb, width, height, cell));
}

double CellBrightShare(const CellColours& cells) {
    return BrightShare(cells.rgb.data(), cells.rgb.size() / 3);
}

} // namespace sg::review
