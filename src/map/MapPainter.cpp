/*
 * Paints the scene map in two passes over one projection, and finds the scene under a pixel. The
 * imagery pass goes through the scenes from the top down to decide which images can show, then
 * draws those left from the bottom up so that later scenes end on top. The overlay pass turns each
 * ring into pixels once, and its loops over outlines, indexes and the hovered name share those
 * polygons by position. Whatever the overlay paints later lies over what it painted earlier, so
 * the order of its steps is part of the picture.
 */
#include "map/MapPainter.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace sg::map {
namespace {

// The coverage of the map by images already drawn, in cells of a few
// pixels: a cell is covered once its middle lies inside an image drawn. A
// scene none of whose cell middles is left uncovered by the scenes above it
// is hidden, but for slivers narrower than half a cell along its edges,
// which its outline and its neighbours' take. Only convex footprints count.
class Coverage {
public:
    // Rounding up keeps a strip at the right and bottom edge in the grid: a width of 100 with
    // cells of 6 gives 17 columns, the last with its middle at 99. An empty area still gets one
    // cell, so the indexes stay valid.
    Coverage(const QRectF& area, double cell) : area_(area), cell_(cell) {
        columns_ = std::max(1, static_cast<int>(std::ceil(area.width() / cell)));
        rows_ = std::max(1, static_cast<int>(std::ceil(area.height() / cell)));
        covered_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    }

    // Whether the middle of some cell inside the polygon is not covered yet
    // (or the polygon holds no cell's middle at all).
    bool Shows(const QPolygonF& polygon) const {
        // Set by the visitor before it tests the cell, which tells "all cells covered" apart from
        // "no cell reached". The walk stops at the first uncovered cell.
        bool anyCell = false;
        const bool shows = ForCells(polygon, [&](std::size_t cell) {
            anyCell = true;
            return covered_[cell] == 0;
        });
        // A polygon too small to hold a cell's middle, or outside the grid, gives the grid nothing
        // to judge by, so it counts as showing.
        return shows || !anyCell;
    }

    // Give it convex polygons only: a row is filled from its lowest to its highest crossing, so
    // the notch of a concave one would be marked as covered and hide images seen through it. The
    // visitor returns false to reach every cell.
    void Cover(const QPolygonF& polygon) {
        ForCells(polygon, [&](std::size_t cell) {
            covered_[cell] = 1;
            return false;
        });
    }

private:
    // Calls `visit` for each cell whose middle lies inside the convex
    // polygon, until it returns true; returns whether it did.
    template <typename Visit>
    bool ForCells(const QPolygonF& polygon, Visit&& visit) const {
        const QRectF bounds = polygon.boundingRect();
        // Rows are clamped to the grid, since a footprint may reach far beyond the area.
        const int firstRow = std::max(0, static_cast<int>(std::floor((bounds.top() - area_.top()) / cell_)));
        const int lastRow = std::min(rows_ - 1, static_cast<int>(std::floor((bounds.bottom() - area_.top()) / cell_)));
        for (int row = firstRow; row <= lastRow; ++row) {
            const double y = area_.top() + (row + 0.5) * cell_;
            double low = 0, high = 0;
            if (!LineSpan(polygon, y, low, high)) continue;
            // Keeps the columns whose middle lies between the crossings. With the area's left at
            // 0, cells of 6 and a span from 10 to 30, first is ceil(1.17) = 2 and last is
            // floor(4.5) = 4: the middles 15, 21 and 27 are inside, 9 and 33 are not.
            const int first = std::max(0, static_cast<int>(std::ceil((low - area_.left()) / cell_ - 0.5)));
            const int last = std::min(columns_ - 1, static_cast<int>(std::floor((high - area_.left()) / cell_ - 0.5)));
            for (int column = first; column <= last; ++column) {
                if (visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column))) {
                    return true;
                }
            }
        }
        return false;
    }
    // The x the polygon's edges take at height y.
    static bool LineSpan(const QPolygonF& polygon, double y, double& low, double& high) {
        bool any = false;
        const qsizetype n = polygon.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % n];
            // The product is positive when both ends lie on the same side of y, so the edge does
            // not reach it. Level edges are skipped because they would divide by zero below; the
            // edges next to them supply their ends.
            if ((a.y() - y) * (b.y() - y) > 0 || a.y() == b.y()) continue;
            // Linear along the edge: from (0, 0) to (10, 20), the height 5 gives x = 5 / 20 * 10 =
            // 2.5.
            const double x = a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
            low = any ? std::min(low, x) : x;
            high = any ? std::max(high, x) : x;
            any = true;
        }
        return any;
    }

    QRectF area_;
    double cell_;
    int columns_ = 1, rows_ = 1;
    // Row after row, indexed by row * columns_ + column; 1 once covered, and nothing sets a cell
    // back to 0.
    std::vector<char> covered_;
};

// The way a convex polygon turns (1 or -1), 0 when it is not convex.
int ConvexTurn(const QPolygonF& polygon) {
    // Takes the cross product of each pair of edges that follow one another, and gives up as soon
    // as two have opposite signs. The square (0, 0), (10, 0), (10, 10), (0, 10) gives 100 at each
    // corner, hence 1; the reverse order gives -1.
    const qsizetype n = polygon.size();
    if (n < 3) return 0;
    int sign = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
        const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        // Points in line or repeated give no turn and must not decide the sign. When all points
        // lie on one line, the sign stays 0.
        if (std::fabs(cross) < 1e-9) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return 0;
        sign = s;
    }
    return sign;
}

// Whether every point of `inner` lies inside the convex polygon `outer`
// (turning `turn`), or within `tolerance` pixels of its edge.
bool Within(const QPolygonF& inner, const QPolygonF& outer, int turn, double tolerance) {
    // The turn must not be 0: every side would then be multiplied to 0 and any polygon would pass.
    // Testing the points of `inner` is enough because `outer` is convex, so the edges between them
    // stay inside as well.
    const qsizetype n = outer.size();
    for (const QPointF& p : inner) {
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = outer[i], b = outer[(i + 1) % n];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            // Repeated points make an edge without a direction, which would divide by zero below.
            if (length <= 0) continue;
            // The signed distance of p from the edge's line; times the turn it is positive inside,
            // whichever way `outer` runs. For the edge (0, 0) to (10, 0) and turn 1, the point (5,
            // -0.5) gives -0.5 and passes a tolerance of 1, while (5, -2) gives -2 and fails.
            const double side = ((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x())) / length;
            if (side * turn < -tolerance) return false;
        }
    }
    return true;
}

// The pixels a browse image's corners go to: the footprint's corners, or
// the corners of its bounding box when they make no quadrilateral.
std::array<QPointF, 4> CornerPixels(const MapScene& scene, const MapProjection& projection) {
    // Both branches must keep the order top-left, top-right, bottom-right, bottom-left, which
    // DrawIntoFootprint pairs with the image's own corners; another order would mirror or twist
    // the image.
    if (const auto corners = ImageCorners(scene.ring)) {
        return {projection.ToPixel((*corners)[0]), projection.ToPixel((*corners)[1]), projection.ToPixel((*corners)[2]),
                projection.ToPixel((*corners)[3])};
    }
    const LonLatBox box = *BoxOf(scene.ring);
    return {projection.ToPixel(box.west, box.north), projection.ToPixel(box.east, box.north),
            projection.ToPixel(box.east, box.south), projection.ToPixel(box.west, box.south)};
}

QFont FontOf(double pixels, bool bold = false) {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily("DejaVu Sans");
    // Sized in pixels rather than points, so that text scales with the lines around it. Qt takes
    // whole pixel sizes above 0 only, hence the rounding and the lower limit: 16.5 becomes 17, and
    // 0.3 becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// Light text with a dark edge, readable on cloud and on sea.
void HaloText(QPainter& painter, const QRectF& rect, int flags, const QString& text, double unit,
              const QColor& colour = Qt::white) {
    // The edge is the same text drawn four times, shifted left, right, up and down; the light text
    // must come last to lie over it.
    painter.setPen(QColor(0, 0, 0, 190));
    // At least one pixel, so the edge does not vanish at small units.
    const double d = std::max(1.0, unit);
    for (const QPointF offset : {QPointF(-d, 0), QPointF(d, 0), QPointF(0, -d), QPointF(0, d)}) {
        painter.drawText(rect.translated(offset), flags, text);
    }
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
}

QPen OutlinePen(const QColor& colour, double width, bool dashed) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    // Qt counts dashes in pen widths: a pen 2 wide gives dashes of 6 and gaps of 4.
    if (dashed) pen.setDashPattern({3.0, 2.0});
    return pen;
}

void DrawGrid(QPainter& painter, const MapProjection& projection, double unit) {
    const LonLatBox shown = projection.Shown();
    const QRectF target = projection.Target();
    // The longer side sets the step for both directions, so longitudes and latitudes share one
    // spacing.
    const double step = GridStep(std::max(shown.Width(), shown.Height()));
    painter.setPen(QPen(QColor(255, 255, 255, 70), std::max(0.5, 0.8 * unit)));
    // Latitude lines stop at the poles even when the view reaches past them.
    const double south = std::max(-90.0, shown.south), north = std::min(90.0, shown.north);
    std::vector<double> lons, lats;
    // Starts at the first multiple of the step inside the view: west 12 with step 5 gives
    // ceil(2.4) * 5 = 15. The step must be above 0, or the loop would not end.
    for (double lon = std::ceil(shown.west / step) * step; lon <= shown.east; lon += step) lons.push_back(lon);
    for (double lat = std::ceil(south / step) * step; lat <= north; lat += step) lats.push_back(lat);
    for (double lon : lons) {
        // One point gives the whole line, which holds as long as the projection's x does not
        // depend on the latitude, nor its y on the longitude.
        const double x = projection.ToPixel(lon, 0).x();
        painter.drawLine(QPointF(x, target.top()), QPointF(x, target.bottom()));
    }
    for (double lat : lats) {
        const double y = projection.ToPixel(0, lat).y();
        painter.drawLine(QPointF(target.left(), y), QPointF(target.right(), y));
    }
    // The labels wait until all lines are drawn, so that no grid line runs across a text.
    painter.setFont(FontOf(11 * unit));
    const double pad = 4 * unit, line = 16 * unit;
    for (double lon : lons) {
        const double x = projection.ToPixel(lon, 0).x();
        HaloText(painter, QRectF(x + pad, target.bottom() - line - pad, 90 * unit, line), Qt::AlignLeft | Qt::AlignVCenter,
                 LongitudeText(lon, step), unit);
    }
    for (double lat : lats) {
        const double y = projection.ToPixel(0, lat).y();
        if (y < target.top() + 56 * unit) continue;  // the north arrow's place
        // On the right: the legend takes the lower left.
        HaloText(painter, QRectF(target.right() - pad - 90 * unit, y - line - 1 * unit, 90 * unit, line),
                 Qt::AlignRight | Qt::AlignVCenter, LatitudeText(lat, step), unit);
    }
}

void DrawNorth(QPainter& painter, const QRectF& target, double unit) {
    const QPointF tip(target.right() - 28 * unit, target.top() + 14 * unit);
    QPolygonF arrow;
    // The third point lies 13 units below the tip and the outer two 18, which gives the arrow its
    // notched foot. It points straight up whatever the projection.
    arrow << tip << tip + QPointF(7 * unit, 18 * unit) << tip + QPointF(0, 13 * unit) << tip + QPointF(-7 * unit, 18 * unit);
    painter.setPen(QPen(QColor(0, 0, 0, 190), 1.5 * unit));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
    painter.setFont(FontOf(12 * unit, true));
    HaloText(painter, QRectF(tip.x() - 20 * unit, tip.y() + 19 * unit, 40 * unit, 16 * unit), Qt::AlignCenter, "N", unit);
}

struct LegendEntry {
    QPen pen;
    QString text;
};

void DrawLegend(QPainter& painter, const MapContent& content, const QRectF& target, double unit) {
    // Indexed by the number behind each Outline value, so this size and the loop's limit below
    // must grow with the enum. The entries follow the enum's order.
    int counts[4] = {0, 0, 0, 0};
    int missing = 0;
    for (const MapScene& scene : content.scenes) {
        ++counts[static_cast<int>(scene.outline)];
        // Such a scene is counted under its outline too: ten scenes of one outline, three without
        // image, give (10) and (3).
        if (!scene.present) ++missing;
    }
    std::vector<LegendEntry> entries;
    for (int i = 0; i < 4; ++i) {
        if (counts[i] == 0) continue;
        const auto outline = static_cast<Outline>(i);
        entries.push_back({OutlinePen(OutlineColour(outline), 2.5 * unit, false),
                           QString("%1 (%2)").arg(OutlineName(outline)).arg(counts[i])});
    }
    if (missing > 0) {
        entries.push_back({OutlinePen(QColor(120, 120, 120), 2.5 * unit, true),
                           QString("image missing: outline only (%1)").arg(missing)});
    }
    if (content.searchBox) {
        QPen pen(kSearchBoxColour, 2.5 * unit, Qt::DashLine);
        entries.push_back({pen, "search box (" + content.searchBox->source + ")"});
    }
    // Without scenes and search box there is nothing to explain, so no empty box is drawn.
    if (entries.empty()) return;
    const QFont font = FontOf(12 * unit);
    const QFontMetricsF metrics(font);
    double textWidth = 0;
    for (const LegendEntry& entry : entries) textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.text));
    const double line = 20 * unit, pad = 8 * unit, sample = 28 * unit;
    // Grows upwards from a fixed lower edge: three entries at unit 1 make a height of 16 + 60 =
    // 76. That edge stays 30 units above the target's, clear of the longitude labels in the lowest
    // 20. The three pads in the width lie left of the sample, between sample and text, and right
    // of the text.
    const QRectF box(target.left() + 10 * unit, target.bottom() - 30 * unit - pad * 2 - line * static_cast<double>(entries.size()),
                     pad * 3 + sample + textWidth, pad * 2 + line * static_cast<double>(entries.size()));
    painter.setPen(QPen(QColor(60, 60, 60), 1 * unit));
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRoundedRect(box, 4 * unit, 4 * unit);
    painter.setFont(font);
    double y = box.top() + pad;
    for (const LegendEntry& entry : entries) {
        painter.setPen(entry.pen);
        painter.drawLine(QPointF(box.left() + pad, y + line / 2), QPointF(box.left() + pad + sample, y + line / 2));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(box.left() + pad * 2 + sample, y, textWidth + pad, line), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.text);
        y += line;
    }
}

void DrawNotes(QPainter& painter, const std::vector<QString>& notes, const QRectF& target, double unit) {
    if (notes.empty()) return;
    const QFont font = FontOf(13 * unit, true);
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString& note : notes) width = std::max(width, metrics.horizontalAdvance(note));
    const double line = 22 * unit, pad = 10 * unit;
    // Long notes must not widen the box beyond the map: on a target 400 wide at unit 1, the text
    // gets at most 360 and the box 380, which leaves 10 on each side. What does not fit is elided
    // in the middle, so a note keeps its start and end.
    width = std::min(width, target.width() - 4 * pad);
    // Starts 40 units down, below the title, whose line ends at 28.
    const QRectF box(target.center().x() - width / 2 - pad, target.top() + 40 * unit, width + 2 * pad,
                     line * static_cast<double>(notes.size()) + pad);
    painter.setPen(QPen(QColor(150, 30, 30), 1.5 * unit));
    painter.setBrush(QColor(255, 250, 235, 235));
    painter.drawRoundedRect(box, 5 * unit, 5 * unit);
    painter.setFont(font);
    painter.setPen(QColor(130, 20, 20));
    double y = box.top() + pad / 2;
    for (const QString& note : notes) {
        painter.drawText(QRectF(box.left() + pad, y, width, line), Qt::AlignCenter,
                         metrics.elidedText(note, Qt::ElideMiddle, width));
        y += line;
    }
}

} // namespace

QColor OutlineColour(Outline outline) {
    switch (outline) {
    case Outline::Kept: return QColor(40, 205, 90);
    case Outline::Rejected: return QColor(240, 50, 50);
    case Outline::Suggested: return QColor(255, 200, 0);
    // Shares the colour after the switch, which also serves a value outside the enum.
    case Outline::Unmarked: break;
    }
    return QColor(90, 190, 255);
}

bool DrawIntoFootprint(QPainter& painter, const QImage& image, const QPolygonF& footprint,
                       const std::array<QPointF, 4>& corners) {
    if (image.isNull() || footprint.size() < 3) return false;
    const double w = image.width(), h = image.height();
    // In image pixels, in the same corner order as `corners`; quadToQuad pairs the points by
    // position.
    const QPolygonF from{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
    const QPolygonF to{corners[0], corners[1], corners[2], corners[3]};
    QTransform warp;
    if (!QTransform::quadToQuad(from, to, warp)) return false;
    // Filled with the image as a texture: one pass, the footprint its edge.
    // Where the footprint leaves the corners' quadrilateral, it is cut to it,
    // so the texture does not repeat.
    const QPolygonF area = footprint.size() == 4 ? footprint : footprint.intersected(to);
    // The transform maps image pixels to the painter's, so the polygon below only selects which
    // part of the warped image is seen.
    QBrush brush(image);
    brush.setTransform(warp);
    // The caller's pen and brush survive. Without the pen turned off, the footprint would get a
    // line around it.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPolygon(area);
    painter.restore();
    return true;
}

ImageryResult DrawImagery(QPainter& painter, const MapContent& content, const MapProjection& projection,
                          const Basemap& basemap, const ImageLookup& images) {
    basemap.Draw(painter, projection);
    ImageryResult result;
    // Without a lookup the basemap alone is the result, with both counts at 0.
    if (!images) return result;
    painter.save();
    painter.setClipRect(projection.Target(), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From the top down: which images show at all. An image is hidden when
    // one image above holds its footprint (within a pixel), or, among many,
    // when the cells it reaches are all covered by those above.
    struct Shown {
        const MapScene* scene;
        // Borrowed from the lookup and used again in the drawing loop, so the lookup must keep
        // each image it returned alive until then.
        const QImage* image;
        QPolygonF polygon;
        QRectF bounds;
        // As ConvexTurn gives it; a footprint with 0 is drawn, but never counts as hiding another.
        int turn;
    };
    std::vector<Shown> shown;
    const QRectF target = projection.Target();
    // Many images: those whose part in view is no more than slivers along
    // their edges are left out too.
    const std::size_t many = 200;
    // With exactly 200 scenes, only the test against single images above applies.
    const bool approximate = content.scenes.size() > many;
    Coverage coverage(target, 6.0);
    for (auto it = content.scenes.rbegin(); it != content.scenes.rend(); ++it) {
        // A scene without an image is left out before it can cover anything, so those below it
        // stay visible. Like one out of view, it counts as neither drawn nor covered.
        if (!it->present) continue;
        const QImage* image = images(it->index);
        if (!image || image->isNull()) continue;
        QPolygonF polygon = projection.ToPixels(it->ring);
        const QRectF bounds = polygon.boundingRect();
        if (!bounds.intersects(target)) continue;
        const bool held = std::any_of(shown.begin(), shown.end(), [&](const Shown& above) {
            // The cheap tests come first and spare most calls of Within. The bounds are grown by
            // the same pixel that Within tolerates; otherwise a footprint reaching half a pixel
            // out would fail here already.
            return above.turn != 0 && above.bounds.adjusted(-1, -1, 1, 1).contains(bounds) &&
                   Within(polygon, above.polygon, above.turn, 1.0);
        });
        // A hidden image need not join `shown`: what hides it also hides what it would have
        // hidden, but for the tolerance.
        if (held || (approximate && !coverage.Shows(polygon))) {
            ++result.covered;
            continue;
        }
        const int turn = ConvexTurn(polygon);
        // Must follow the test by Shows, or the image would find its own cells covered and be
        // dropped.
        if (approximate && turn != 0) coverage.Cover(polygon);
        // The polygon is moved away here, so its bounds and turn are taken before.
        shown.push_back({&*it, image, std::move(polygon), bounds, turn});
    }
    // `shown` runs from the top down, so going through it backwards restores the scenes' order: of
    // A, B, C it holds C, B, A and draws A first, C last.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (DrawIntoFootprint(painter, *it->image, it->polygon, CornerPixels(*it->scene, projection))) ++result.drawn;
    }
    painter.restore();
    return result;
}

void DrawOverlay(QPainter& painter, const MapContent& content, const MapProjection& projection,
                 const OverlayOptions& options) {
    const double u = options.unit;
    const QRectF target = projection.Target();
    // The helpers below leave their pen, brush and font set; the restore at the end undoes all of
    // it for the caller.
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawGrid(painter, projection, u);

    if (content.searchBox) {
        const LonLatBox& box = content.searchBox->box;
        const QRectF rect(projection.ToPixel(box.west, box.north), projection.ToPixel(box.east, box.south));
        painter.setBrush(Qt::NoBrush);
        // A wider dark line under the dashes keeps the box visible on light ground and shows in
        // their gaps.
        painter.setPen(QPen(QColor(0, 0, 0, 150), 4 * u));
        painter.drawRect(rect);
        QPen dashed(kSearchBoxColour, 2.5 * u, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawRect(rect);
    }

    const bool few = content.scenes.size() <= 200;
    // drawPolygon fills with the current brush, so the outlines need none, or they would hide the
    // imagery.
    painter.setBrush(Qt::NoBrush);
    // polygons[i] belongs to content.scenes[i] in all the loops below.
    std::vector<QPolygonF> polygons;
    polygons.reserve(content.scenes.size());
    for (const MapScene& scene : content.scenes) polygons.push_back(projection.ToPixels(scene.ring));
    if (few) {
        // All dark edges go down before any coloured outline, so that no scene's edge lies over
        // its neighbour's colour.
        painter.setPen(QPen(QColor(0, 0, 0, 120), 3.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF& polygon : polygons) painter.drawPolygon(polygon);
    }
    // Many outlines are drawn a pixel wide: wide ones take the raster
    // engine a millisecond each when they are long.
    for (std::size_t i = 0; i < content.scenes.size(); ++i) {
        const MapScene& scene = content.scenes[i];
        QPen pen = OutlinePen(OutlineColour(scene.outline), few ? 2.0 * u : 0.0, !scene.present);
        // A cosmetic pen keeps its width whatever the painter's transform.
        if (!few) pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolygon(polygons[i]);
    }
    // A pass of its own, so that the hovered outline lies over all plain ones, and the selected
    // ones over that. A scene both hovered and selected keeps only the stronger outline.
    for (std::size_t i = 0; i < content.scenes.size(); ++i) {
        const MapScene& scene = content.scenes[i];
        if (scene.index == options.hovered && !options.selected.count(scene.index)) {
            painter.setPen(QPen(Qt::white, 3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolygon(polygons[i]);
        }
    }
    for (std::size_t i = 0; i < content.scenes.size(); ++i) {
        const MapScene& scene = content.scenes[i];
        if (!options.selected.count(scene.index)) continue;
        // Three strokes on one line, each narrower than the last: widths 7, 4.5 and 2 leave 1.25
        // units of black and 1.25 of white on each side of the colour.
        painter.setPen(QPen(Qt::black, 7 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolygon(polygons[i]);
        painter.setPen(QPen(Qt::white, 4.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolygon(polygons[i]);
        painter.setPen(OutlinePen(OutlineColour(scene.outline), 2 * u, !scene.present));
        painter.drawPolygon(polygons[i]);
    }
    if (content.scenes.size() <= static_cast<std::size_t>(kMostIndexLabels)) {
        painter.setFont(FontOf(13 * u, true));
        for (std::size_t i = 0; i < content.scenes.size(); ++i) {
            QPointF centre(0, 0);
            for (const QPointF& p : polygons[i]) centre += p;
            // The mean of the polygon's points: (0, 0), (10, 0), (10, 10), (0, 10) give (5, 5).
            // The lower limit of 1 avoids dividing by zero for an empty ring.
            centre /= static_cast<double>(std::max<qsizetype>(1, polygons[i].size()));
            HaloText(painter, QRectF(centre.x() - 30 * u, centre.y() - 10 * u, 60 * u, 20 * u), Qt::AlignCenter,
                     QString::number(content.scenes[i].index), u);
        }
    }

    // The hovered scene's name, in a box above its footprint.
    for (std::size_t i = 0; i < content.scenes.size(); ++i) {
        // 0 stands for no hovered scene, so a scene needs another index to be named.
        if (content.scenes[i].index != options.hovered || options.hovered == 0) continue;
        const QFont font = FontOf(12 * u);
        const QFontMetricsF metrics(font);
        const QRectF bounds = polygons[i].boundingRect();
        const double w = metrics.horizontalAdvance(content.scenes[i].label) + 12 * u, h = 20 * u;
        QRectF box(bounds.center().x() - w / 2, bounds.top() - h - 4 * u, w, h);
        // With no room above, the box goes below the footprint: at unit 1 and target top 0, bounds
        // starting at 15 would put it at 15 - 20 - 4 = -9.
        if (box.top() < target.top()) box.moveTop(bounds.bottom() + 4 * u);
        painter.setPen(QPen(QColor(40, 40, 40), 1 * u));
        // From here the brush is filled, so outlines drawn after this point would cover the map.
        painter.setBrush(QColor(255, 255, 255, 235));
        painter.drawRoundedRect(box, 3 * u, 3 * u);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, content.scenes[i].label);
    }

    painter.setFont(FontOf(14 * u, true));
    // The 80 units taken off end the title 70 units from the right edge, clear of the north arrow
    // and its letter.
    HaloText(painter, QRectF(target.left() + 10 * u, target.top() + 8 * u, target.width() - 80 * u, 20 * u),
             Qt::AlignLeft | Qt::AlignVCenter, content.title, u);
    DrawNorth(painter, target, u);
    if (options.legend) DrawLegend(painter, content, target, u);
    // A copy, as the content is const; its own notes come before those of the options. They are
    // drawn last and lie over everything else.
    std::vector<QString> notes = content.notes;
    notes.insert(notes.end(), options.notes.begin(), options.notes.end());
    DrawNotes(painter, notes, target, u);
    painter.restore();
}

int SceneAt(const MapContent& content, const MapProjection& projection, const QPointF& pixel) {
    // Goes from the last scene, which is drawn on top, and stops at the first hit. It tests
    // footprints, not images, so a scene whose image is missing is found as well. The pixel must
    // belong to the same projection.
    for (auto it = content.scenes.rbegin(); it != content.scenes.rend(); ++it) {
        if (projection.ToPixels(it->ring).containsPoint(pixel, Qt::OddEvenFill)) return it->index;
    }
    return 0;
}

} // namespace sg::map
