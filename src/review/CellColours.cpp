/*
 * Shrinks an image to one mean colour per grid cell. For each row of cells it clears a line of
 * sums, adds up the pixel rows in memory order, and divides each sum by the number of pixels the
 * cell really covers.
 */
#include "review/CellColours.h"

#include <algorithm>

namespace sg::review {

CellColours MeanCellColours(const std::uint8_t* rgb, int width, int height, int cell) {
    CellColours cells;
    if (width <= 0 || height <= 0) return cells;
    cell = std::max(cell, 1);
    // Rounded up so that leftover pixels get a cell: width 100 with cell 16 gives 115 / 16 = 7
    // columns.
    cells.columns = (width + cell - 1) / cell;
    cells.rows = (height + cell - 1) / cell;
    cells.rgb.resize(static_cast<std::size_t>(cells.columns) * cells.rows * 3);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(cells.columns) * 3);
    for (int row = 0, top = 0; row < cells.rows; ++row, top += cell) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int bottom = std::min(height, top + cell);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* p = rgb + static_cast<std::size_t>(y) * width * 3;
            std::uint32_t* sum = sums.data();
            for (int left = 0; left < width; left += cell, sum += 3) {
                std::uint32_t r = 0, g = 0, b = 0;
                // p is not reset between cells: each run ends at the next cell's first pixel.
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
        std::uint8_t* out = &cells.rgb[static_cast<std::size_t>(row) * cells.columns * 3];
        for (int column = 0; column < cells.columns; ++column, out += 3) {
            // Edge cells cover fewer pixels: in that example the last column is 100 - 96 = 4 wide.
            const std::uint32_t n =
                static_cast<std::uint32_t>((std::min(width, (column + 1) * cell) - column * cell) * (bottom - top));
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(column) * 3];
            out[0] = static_cast<std::uint8_t>(sum[0] / n);
            out[1] = static_cast<std::uint8_t>(sum[1] / n);
            out[2] = static_cast<std::uint8_t>(sum[2] / n);
        }
    }
    return cells;
}

} // namespace sg::review
