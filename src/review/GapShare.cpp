#include "review/GapShare.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "review/BrightShare.h"

namespace sg::review {
namespace {

// Luma (0..255) at or below which a cell is no data: black, with what JPEG's
// quantisation and the colour of neighbouring blocks bleed into it.
constexpr float kBlack = 12.0f;
// The luma no-data pixels have on average, after JPEG.
constexpr float kBlackLevel = 2.0f;
// A cell at least this much darker (as a share of its brightness) than a
// neighbour of the same colour holds a gap; less is land's texture.
constexpr float kMinDark = 0.25f;
// Darker than this share of its neighbourhood's brightest land (cloud left
// aside, as land beside it is always much darker), a cell counts as part
// black whatever its colour says (which then is mostly JPEG's); only for
// cells this dark in themselves, as brighter ones have a colour to go by.
constexpr float kSurelyDark = 0.35f;
constexpr float kDarkLuma = 3 * kBlack;
// How far apart two cells' chromaticities (r and g of r + g + b) may lie to
// be taken as the same land; for cloud, much closer, since a cell where
// cloud and land meet is a tinted grey darker than the cloud.
constexpr float kSameColour = 0.10f;
constexpr float kSameGrey = 0.03f;
// Cloud's own chromaticity lies this close to grey (IsBrightGrey), so a cell
// further from grey than this and kSameGrey together is never cloud with a part black.
constexpr float kGreyish = 0.25f;
// Cells of the footprint's edge, where the margin and the scene mix, left out.
constexpr float kEdgeInset = 1.0f;
// Cells that must hold data around a cell of the hull, so that a stray
// speck in the margin does not widen the footprint.
constexpr int kMinDataNeighbours = 3;
// How far (channel levels) a cell that is land with black mixed in may lie
// from that land's colour scaled down to its brightness.
constexpr float kMixNoise = 6.0f;
// How far (in cells) the land a cell would be without its gap is looked for.
constexpr int kReach = 1;

struct Cell {
    std::uint8_t luma = 0;  // 0..255, of the cell's mean colour
    bool cloud = false;     // bright and nearly grey
    const std::uint8_t* rgb = nullptr;  // its mean colour
};

struct Grid {
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells;
    const Cell& At(int x, int y) const { return cells[static_cast<std::size_t>(y) * columns + x]; }
};

Grid GridOf(const CellColours& colours) {
    Grid grid{colours.columns, colours.rows, std::vector<Cell>(static_cast<std::size_t>(colours.columns) * colours.rows)};
    const std::uint8_t* p = colours.rgb.data();
    for (Cell& c : grid.cells) {
        c.luma = static_cast<std::uint8_t>((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
        c.cloud = IsBrightGrey(p[0], p[1], p[2]);
        c.rgb = p;
        p += 3;
    }
    return grid;
}

bool HasData(const Cell& c) { return c.luma > kBlack; }

struct Point {
    double x = 0, y = 0;
};

double Cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull (Andrew's monotone chain), its corners in the order that
// puts the inside to the left of each edge as Cross measures it.
std::vector<Point> ConvexHull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    if (points.size() < 3) return points;
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// The centres of the cells with data that have data around them: per row
// only the first and the last, which give the same hull as all of them.
std::vector<Point> FootprintPoints(const Grid& grid) {
    auto dataAround = [&grid](int x, int y) {
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx || dy) && nx >= 0 && ny >= 0 && nx < grid.columns && ny < grid.rows &&
                    HasData(grid.At(nx, ny))) {
                    ++count;
                }
            }
        }
        return count >= kMinDataNeighbours;
    };
    std::vector<Point> points;
    for (int y = 0; y < grid.rows; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < grid.columns && first < 0; ++x) {
            if (HasData(grid.At(x, y)) && dataAround(x, y)) first = x;
        }
        for (int x = grid.columns - 1; x > first && last < 0; --x) {
            if (HasData(grid.At(x, y)) && dataAround(x, y)) last = x;
        }
        if (first >= 0) points.push_back({first + 0.5, y + 0.5});
        if (last >= 0) points.push_back({last + 0.5, y + 0.5});
    }
    return points;
}

// For the row of cells `y`, the columns whose centres lie in the hull at
// least `inset` cells from its edges; empty (first > last) when none do.
void RowSpan(const std::vector<Point>& hull, int y, double inset, int columns, int& first, int& last) {
    double low = 0.5, high = columns - 0.5;
    const double py = y + 0.5;
    const std::size_t n = hull.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = hull[i];
        const Point& b = hull[(i + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double length = std::hypot(ex, ey);
        if (length == 0) continue;
        // Inside lies to the left of each edge: ex*(py-ay) - ey*(px-ax) >= inset*length.
        const double coefficient = -ey;
        const double rest = ex * (py - a.y) + ey * a.x - inset * length;
        if (coefficient > 0) low = std::max(low, -rest / coefficient);
        else if (coefficient < 0) high = std::min(high, -rest / coefficient);
        else if (rest < 0) high = low - 1;
    }
    first = static_cast<int>(std::ceil(low - 0.5));
    last = static_cast<int>(std::floor(high - 0.5));
    first = std::max(first, 0);
    last = std::min(last, columns - 1);
}

// The maximum of each value's 3 x 3 square in a `w` x `h` grid: across
// each row, then down, a row at a time (loops the compiler vectorises).
std::vector<std::uint8_t> SquareMax(const std::vector<std::uint8_t>& values, int w, int h) {
    static_assert(kReach == 1);
    std::vector<std::uint8_t> across(values.size()), result(values.size());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = values.data() + static_cast<std::size_t>(y) * w;
        std::uint8_t* out = across.data() + static_cast<std::size_t>(y) * w;
        out[0] = w > 1 ? std::max(in[0], in[1]) : in[0];
        for (int x = 1; x + 1 < w; ++x) out[x] = std::max(std::max(in[x - 1], in[x]), in[x + 1]);
        if (w > 1) out[w - 1] = std::max(in[w - 2], in[w - 1]);
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* above = across.data() + static_cast<std::size_t>(std::max(0, y - 1)) * w;
        const std::uint8_t* here = across.data() + static_cast<std::size_t>(y) * w;
        const std::uint8_t* below = across.data() + static_cast<std::size_t>(std::min(h - 1, y + 1)) * w;
        std::uint8_t* out = result.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x] = std::max(std::max(above[x], here[x]), below[x]);
    }
    return result;
}

// The brightest luma in each cell's 3 x 3 square.
std::vector<std::uint8_t> BrightestAround(const Grid& grid) {
    std::vector<std::uint8_t> luma(grid.cells.size());
    for (std::size_t i = 0; i < grid.cells.size(); ++i) luma[i] = grid.cells[i].luma;
    return SquareMax(luma, grid.columns, grid.rows);
}

// The brightest luma of land (cloud left aside) in a cell's 3 x 3 square.
float BrightestLandAround(const Grid& grid, int x, int y) {
    std::uint8_t land = 0;
    for (int ny = std::max(0, y - kReach); ny <= std::min(grid.rows - 1, y + kReach); ++ny) {
        for (int nx = std::max(0, x - kReach); nx <= std::min(grid.columns - 1, x + kReach); ++nx) {
            const Cell& n = grid.At(nx, ny);
            if (!n.cloud) land = std::max(land, n.luma);
        }
    }
    return land;
}

// How far apart the chromaticities (r and g over r + g + b) of two colours
// lie, times the two sums: |r1/s1 - r2/s2| + |g1/s1 - g2/s2| without dividing.
float ChromaApartTimesSums(const std::uint8_t* a, const std::uint8_t* b, float& sums) {
    const float sa = static_cast<float>(a[0] + a[1] + a[2]), sb = static_cast<float>(b[0] + b[1] + b[2]);
    sums = sa * sb;
    return std::fabs(a[0] * sb - b[0] * sa) + std::fabs(a[1] * sb - b[1] * sa);
}

// Whether `cell` may be `reference` with a part black.
bool SameColour(const Cell& cell, const Cell& reference) {
    float sums = 0;
    const float apart = ChromaApartTimesSums(cell.rgb, reference.rgb, sums);
    return sums > 0 && apart <= (reference.cloud ? kSameGrey : kSameColour) * sums;
}

// Whether a cell's colour lies near enough to grey to be cloud with a part black.
bool Greyish(const Cell& cell) {
    static constexpr std::uint8_t kGrey[3] = {1, 1, 1};
    float sums = 0;
    const float apart = ChromaApartTimesSums(cell.rgb, kGrey, sums);
    return sums > 0 && apart <= kGreyish * sums;
}

// Whether a cell touches one without data: the edge of a stripe, whose
// colour JPEG greys with the black beside it (its colour is taken from
// blocks of 16 x 16 pixels).
bool BesideNoData(const Grid& grid, int x, int y) {
    for (int ny = std::max(0, y - 1); ny <= std::min(grid.rows - 1, y + 1); ++ny) {
        for (int nx = std::max(0, x - 1); nx <= std::min(grid.columns - 1, x + 1); ++nx) {
            if (!HasData(grid.At(nx, ny))) return true;
        }
    }
    return false;
}

// Whether `cell` is `land` with black mixed in: each channel over the
// black level scaled by the same factor as the luma, within JPEG's noise.
bool BlackMixedIn(const Cell& cell, const Cell& land) {
    const float scale = (cell.luma - kBlackLevel) / std::max(1.0f, land.luma - kBlackLevel);
    for (int k = 0; k < 3; ++k) {
        const float expected = kBlackLevel + scale * (land.rgb[k] - kBlackLevel);
        if (std::fabs(cell.rgb[k] - expected) > kMixNoise) return false;
    }
    return true;
}

// The share of cell (x, y) that is no data, 0..1.
float GapPart(const Grid& grid, const std::vector<std::uint8_t>& brightest, int x, int y) {
    const Cell& c = grid.At(x, y);
    if (!HasData(c)) return 1.0f;
    const std::size_t at = static_cast<std::size_t>(y) * grid.columns + x;
    // The common case: land about as bright as the brightest cell near it
    // that it could be with a part black (cloud only for a grey cell).
    const float brightestAny = brightest[at];
    if (c.luma > (1.0f - kMinDark) * brightestAny) return 0.0f;
    const bool greyish = Greyish(c);
    const float around = BrightestLandAround(grid, x, y);
    if (!greyish && c.luma > (1.0f - kMinDark) * around) return 0.0f;
    const float luma = c.luma;
    float land = 0;
    if (luma < kDarkLuma && luma < kSurelyDark * around) {
        land = around;
    } else if (BesideNoData(grid, x, y)) {
        land = greyish ? brightestAny : around;  // a stripe's edge, in cloud or on land
    } else {
        // The land across a stripe thinner than a cell lies next to it (a
        // wider stripe has cells without data beside its edges), and on both
        // sides of it: a neighbour of the same colour bright enough for the
        // cell to be it part black counts only with land across the cell as
        // well. A slope within one land, darkening on past the cell, has
        // bright land on one side only, and the cell's colour is not that
        // land's scaled down alike in every channel, as black mixed in makes it.
        const float enough = luma / (1.0f - kMinDark);
        auto cellAt = [&](int dx, int dy) -> const Cell* {
            const int nx = x + dx, ny = y + dy;
            return nx < 0 || ny < 0 || nx >= grid.columns || ny >= grid.rows ? nullptr : &grid.At(nx, ny);
        };
        auto sameLand = [&](int dx, int dy) -> const Cell* {
            const Cell* n = cellAt(dx, dy);
            return n && n->luma > enough && SameColour(c, *n) ? n : nullptr;
        };
        // Whether land lies across the cell from `bright` at (-dx, -dy): bright
        // land next to it or one cell further, or the edge of another land
        // where the cell is `bright` with black mixed in, in every channel alike.
        auto landAcross = [&](const Cell& bright, int dx, int dy) {
            const Cell* n = cellAt(-dx, -dy);
            const Cell* beyond = cellAt(-2 * dx, -2 * dy);
            if ((n && n->luma > enough) || (beyond && beyond->luma > enough)) return true;
            return n && !SameColour(c, *n) && BlackMixedIn(c, bright);
        };
        static constexpr int kDirections[8][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}};
        land = 0;
        for (const auto& d : kDirections) {
            const Cell* n = sameLand(d[0], d[1]);
            if (n && n->luma > land && landAcross(*n, d[0], d[1])) land = n->luma;
        }
        if (land == 0) return 0.0f;
    }
    if (land <= 0) return 0.0f;
    if (luma > (1.0f - kMinDark) * land) return 0.0f;
    const float part = 1.0f - (luma - kBlackLevel) / (land - kBlackLevel);
    return part >= kMinDark ? std::min(part, 1.0f) : 0.0f;
}

} // namespace

double GapShare(const std::uint8_t* rgb, int width, int height, int cell) {
    return GapShare(MeanCellColours(rgb, width, height, cell));
}

double GapShare(const CellColours& cells) {
    if (cells.columns <= 0 || cells.rows <= 0) return 0.0;
    const Grid grid = GridOf(cells);
    const std::vector<Point> hull = ConvexHull(FootprintPoints(grid));
    if (hull.empty()) {
        // No footprint: no cell with data has data around it. The image is
        // too small or too thin to have one (a single cell, a line of cells),
        // or all it holds is specks on black. The whole image is its
        // footprint then, and its cells without data its gap: an image
        // without data anywhere is all gap, a tiny one with nothing black none.
        const auto empty = std::count_if(grid.cells.begin(), grid.cells.end(), [](const Cell& c) { return !HasData(c); });
        return static_cast<double>(empty) / static_cast<double>(grid.cells.size());
    }
    if (hull.size() < 3) return 0.0;  // a line of cells: no area to speak of

    const std::vector<std::uint8_t> brightest = BrightestAround(grid);
    // The footprint without its edge; a footprint too small for that is taken whole.
    for (const double inset : {static_cast<double>(kEdgeInset), 0.0}) {
        double gap = 0;
        long long counted = 0;
        for (int y = 0; y < grid.rows; ++y) {
            int first = 0, last = -1;
            RowSpan(hull, y, inset, grid.columns, first, last);
            for (int x = first; x <= last; ++x) {
                gap += GapPart(grid, brightest, x, y);
                ++counted;
            }
        }
        if (counted >= 16 || (inset == 0.0 && counted > 0)) return std::clamp(gap / static_cast<double>(counted), 0.0, 1.0);
    }
    return 0.0;
}

} // namespace sg::review
