#pragma once
// The mean colour of each cell of a grid laid over packed RGB pixels: what
// the bright share and the gap share are both measured on, summed once.
#include <cstdint>
#include <vector>

namespace sg::review {

struct CellColours {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> rgb;  // columns * rows mean colours (3 bytes), rows top to bottom

    const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * columns + x) * 3]; }
};

// The cells of `cell` x `cell` pixels (smaller at the right and bottom edges)
// of `width` x `height` packed RGB pixels; each cell's mean, rounded down.
CellColours MeanCellColours(const std::uint8_t* rgb, int width, int height, int cell);

} // namespace sg::review
