#pragma once
// The gap share of a browse image: the share of no-data pixels (black or
// nearly so) inside the scene's footprint, as the stripes of a Landsat-7
// scene taken with its scan line corrector off leave them. The black margins
// outside a tilted footprint do not count; stripes inside it do.
#include <cstdint>

#include "review/CellColours.h"

namespace sg::review {

// The gap share (0..1) of `width` x `height` packed RGB pixels (3 bytes each,
// rows top to bottom), measured on a grid of cells of `cell` x `cell` pixels
// (smaller at the right and bottom edges). Cells of 8 x 8 image pixels, the
// JPEG block, make the measure independent of the scale of the decode: a
// block's mean survives any DCT scale and JPEG's ringing around a stripe's
// edge, which moves values within a block but not their mean.
//
// The footprint is the convex hull of the cells that hold image data; its
// outermost cell, where margin and scene mix, is left out of the count. In
// the footprint, a nearly black cell is a gap; a cell darker than a cell
// of the same colour beside it (or than any, beside a gap) with land across
// it on the other side too is taken as that land with a part black, the part
// given by how much darker it is: a stripe thinner than a cell, or crossing
// its edge. Land that only grows darker past the cell is a slope, no gap. Differences of brightness under
// a quarter are land's texture and count as none, so stripes much thinner
// than a cell are undercounted, and where stripes lie so close together
// that no cell of clean land is left between them, the cells between count
// only as far as they are darker than the cleanest one near them.
// An image without a footprint (too small or too thin for one: a single
// cell, a line of cells; or nothing but specks on black) is its own
// footprint, each cell without data a gap: a tiny image with nothing black
// gives 0, an image without data anywhere 1. No pixels give 0.
double GapShare(const std::uint8_t* rgb, int width, int height, int cell);
// The same on cells already averaged.
double GapShare(const CellColours& cells);

} // namespace sg::review
