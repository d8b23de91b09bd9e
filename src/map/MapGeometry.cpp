/*
 * Does the longitude and latitude arithmetic of the map, from raw rings to pixel positions and
 * label texts. Rings and centres are moved by whole turns of 360 degrees, so a shape across the
 * antimeridian stays in one piece and neighbours end up side by side. The boxes around them give a
 * frame, and MapProjection::Fit turns the frame into a view with one scale for both axes.
 * ImageCorners matches a footprint to the four corners of an image. Apart from the projection's
 * own fields there is no state.
 */
#include "map/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sg::map {
namespace {

constexpr double kTurn = 360.0;

// A longitude moved by whole turns to lie within 180 degrees of `near`.
double Near(double lon, double near) {
    return lon - kTurn * std::round((lon - near) / kTurn);
}

// Twice the signed area of a ring as drawn (x east, y south): positive when
// it runs clockwise on the screen.
double DrawnArea(const std::array<LonLat, 4>& quad) {
    double sum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const LonLat& a = quad[i];
        const LonLat& b = quad[(i + 1) % 4];
        // Latitudes are negated because y grows downwards on the screen. The square (0,1), (1,1),
        // (1,0), (0,0) sums to 2, twice its area, and is positive as it runs clockwise.
        sum += a[0] * -b[1] - b[0] * -a[1];
    }
    return sum;
}

// Whether the quad is convex and turns one way only, as drawn.
bool IsConvexQuad(const std::array<LonLat, 4>& quad) {
    int sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const LonLat& a = quad[i];
        const LonLat& b = quad[(i + 1) % 4];
        const LonLat& c = quad[(i + 2) % 4];
        const double cross = (b[0] - a[0]) * (-c[1] + b[1]) - (-b[1] + a[1]) * (c[0] - b[0]);
        // A cross product near zero means three points in a line or two neighbouring points that
        // coincide, which leaves no real corner.
        if (std::fabs(cross) < 1e-12) return false;
        const int s = cross > 0 ? 1 : -1;
        // Turns in both directions mean a dent or a quad whose sides cross.
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

QString Degrees(double value, double step, const char* positive, const char* negative) {
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    const double magnitude = std::fabs(value);
    QString text = QString::number(magnitude, 'f', decimals) + QChar(0x00b0);
    // Half a unit of the last decimal shown. Anything smaller would print as zero, so it gets no
    // letter: 0.3 at a step of 1 gives "0°", not "0°E".
    const double zero = 0.5 * std::pow(10.0, -decimals);
    if (magnitude < zero) return QString::number(0.0, 'f', decimals) + QChar(0x00b0);
    return text + QLatin1String(value > 0 ? positive : negative);
}

} // namespace

Ring Unwrapped(const Ring& ring) {
    Ring out;
    out.reserve(ring.size());
    for (const LonLat& point : ring) {
        if (out.empty()) {
            out.push_back(point);
        } else {
            // Compared with the previous point as already moved, so shifts carry along the ring:
            // 179, -179, -178 becomes 179, 181, 182.
            out.push_back({Near(point[0], out.back()[0]), point[1]});
        }
    }
    return out;
}

std::optional<LonLatBox> BoxOf(const Ring& ring) {
    if (ring.empty()) return std::nullopt;
    const Ring points = Unwrapped(ring);
    LonLatBox box{points[0][0], points[0][1], points[0][0], points[0][1]};
    for (const LonLat& p : points) {
        box.west = std::min(box.west, p[0]);
        box.east = std::max(box.east, p[0]);
        box.south = std::min(box.south, p[1]);
        box.north = std::max(box.north, p[1]);
    }
    return box;
}

std::optional<LonLatBox> SearchBoxOf(const std::array<double, 4>& box) {
    for (double v : box) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    LonLatBox out{box[0], box[1], box[2], box[3]};
    if (out.south > out.north) return std::nullopt;
    // A west of 170 and an east of -170 become 170 to 190, which keeps Width positive.
    if (out.east < out.west) out.east += kTurn;
    return out;
}

// Takes the centres as points on a circle, finds the widest empty gap and starts the stretch just
// after it. For 179 and -179 the result is -360 and 0, which places them at -181 and -179.
std::vector<double> SideBySide(const std::vector<double>& centres) {
    const std::size_t n = centres.size();
    std::vector<double> shifts(n, 0.0);
    if (n == 0) return shifts;
    std::vector<double> normal(n);
    for (std::size_t i = 0; i < n; ++i) {
        normal[i] = std::fmod(centres[i], kTurn);
        // fmod keeps the sign of its argument, so negative results are lifted by a turn: -179
        // becomes 181.
        if (normal[i] < 0) normal[i] += kTurn;
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&normal](std::size_t a, std::size_t b) { return normal[a] < normal[b]; });
    // The widest gap between neighbours (the last to the first a turn on
    // included); the stretch starts after it.
    double widest = normal[order[0]] + kTurn - normal[order[n - 1]];
    // Assumes at first that the widest gap is the one across 0/360, so the stretch starts at the
    // smallest centre.
    double start = normal[order[0]];
    for (std::size_t k = 1; k < n; ++k) {
        const double gap = normal[order[k]] - normal[order[k - 1]];
        if (gap > widest) {
            widest = gap;
            start = normal[order[k]];
        }
    }
    std::vector<double> placed(n);
    double low = 1e300, high = -1e300;
    for (std::size_t i = 0; i < n; ++i) {
        // Centres before the start belong to the far end of the stretch and move one turn on.
        placed[i] = normal[i] >= start ? normal[i] : normal[i] + kTurn;
        low = std::min(low, placed[i]);
        high = std::max(high, placed[i]);
    }
    // The stretch as near to -180..180 as it goes.
    const double middle = (low + high) / 2;
    const double back = kTurn * std::round(middle / kTurn);
    for (std::size_t i = 0; i < n; ++i) {
        // The difference is a whole number of turns apart from floating-point error; rounding
        // makes the shift an exact multiple of 360.
        shifts[i] = kTurn * std::round((placed[i] - back - centres[i]) / kTurn);
    }
    return shifts;
}

LonLatBox FrameAround(const std::vector<LonLatBox>& boxes) {
    // Without boxes there is nothing to enclose, and front() below needs at least one.
    if (boxes.empty()) return LonLatBox{-180, -90, 180, 90};
    LonLatBox frame = boxes.front();
    for (const LonLatBox& box : boxes) {
        frame.west = std::min(frame.west, box.west);
        frame.east = std::max(frame.east, box.east);
        frame.south = std::min(frame.south, box.south);
        frame.north = std::max(frame.north, box.north);
    }
    // A frame 10 degrees wide and 5 high gains 0.8 degrees on each side. The floor of 0.1 applies
    // to spans below 1.25 degrees and keeps a single point from giving an empty frame.
    const double margin = std::max(0.08 * std::max(frame.Width(), frame.Height()), 0.1);
    frame.west -= margin;
    frame.east += margin;
    frame.south = std::max(-90.0, frame.south - margin);
    frame.north = std::min(90.0, frame.north + margin);
    return frame;
}

MapProjection MapProjection::Fit(const LonLatBox& frame, const QRectF& target) {
    // The lower limit avoids a division by zero for a frame without extent.
    const double width = std::max(frame.Width(), 1e-6), height = std::max(frame.Height(), 1e-6);
    // The smaller of the two scales lets the whole frame fit. 20 by 10 degrees in 1600 by 1000
    // pixels allows 80 and 100 pixels per degree, so 80 is taken.
    const double scale = std::min(target.width() / width, target.height() / height);
    // The spare height goes where there is Earth: the view never reaches past a
    // pole while the other has room (all of it centred on the equator when the
    // view is taller than the world).
    const double half = target.height() / 2 / scale;
    double lat = (frame.south + frame.north) / 2;
    if (half >= 90) {
        lat = 0;
    } else {
        // With a frame from 80 to 90 north at 80 pixels per degree and 1000 pixels of height, half
        // is 6.25, so the centre moves from 85 to 83.75 and the view ends at the pole.
        lat = std::clamp(lat, -90 + half, 90 - half);
    }
    return Centred(frame.CentreLon(), lat, scale, target);
}

MapProjection MapProjection::Centred(double lon, double lat, double pixelsPerDegree, const QRectF& target) {
    MapProjection p;
    p.target_ = target;
    // A scale that is zero, negative or NaN becomes 1, as the scale is a divisor here and in
    // ToLonLat.
    p.scale_ = pixelsPerDegree > 0 ? pixelsPerDegree : 1;
    p.west_ = lon - target.width() / 2 / p.scale_;
    p.north_ = lat + target.height() / 2 / p.scale_;
    return p;
}

// The inverse of ToLonLat; the two must change together.
QPointF MapProjection::ToPixel(double lon, double lat) const {
    return QPointF(target_.left() + (lon - west_) * scale_, target_.top() + (north_ - lat) * scale_);
}

LonLat MapProjection::ToLonLat(const QPointF& pixel) const {
    return {west_ + (pixel.x() - target_.left()) / scale_, north_ - (pixel.y() - target_.top()) / scale_};
}

QPolygonF MapProjection::ToPixels(const Ring& ring) const {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(ring.size()));
    for (const LonLat& point : ring) polygon << ToPixel(point);
    return polygon;
}

LonLatBox MapProjection::Shown() const {
    const LonLat topLeft = ToLonLat(target_.topLeft()), bottomRight = ToLonLat(target_.bottomRight());
    return LonLatBox{topLeft[0], bottomRight[1], bottomRight[0], topLeft[1]};
}

LonLat MapProjection::Centre() const { return ToLonLat(target_.center()); }

std::optional<std::array<LonLat, 4>> ImageCorners(const Ring& ring) {
    if (ring.size() < 4) return std::nullopt;
    const Ring points = Unwrapped(ring);
    // As drawn: x = lon, y = -lat.
    const auto sum = [](const LonLat& p) { return p[0] - p[1]; };   // x + y
    // Largest towards the north-east and smallest towards the south-west.
    const auto diff = [](const LonLat& p) { return p[0] + p[1]; };  // x - y
    std::array<LonLat, 4> quad;
    if (points.size() == 4) {
        std::copy(points.begin(), points.end(), quad.begin());
        // Only the direction is turned round; the points stay neighbours, so the outline is the
        // same.
        if (DrawnArea(quad) < 0) std::reverse(quad.begin(), quad.end());
        const auto first = std::min_element(quad.begin(), quad.end(),
                                            [&](const LonLat& a, const LonLat& b) { return sum(a) < sum(b); });
        std::rotate(quad.begin(), first, quad.end());
    } else {
        // A closing point that repeats the first does no harm here, because the strict comparisons
        // keep the earlier one.
        std::size_t tl = 0, tr = 0, br = 0, bl = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (sum(points[i]) < sum(points[tl])) tl = i;
            if (diff(points[i]) > diff(points[tr])) tr = i;
            if (sum(points[i]) > sum(points[br])) br = i;
            if (diff(points[i]) < diff(points[bl])) bl = i;
        }
        quad = {points[tl], points[tr], points[br], points[bl]};
    }
    // Also refuses a triangle closed by repeating its first point: that has four points, but two
    // neighbours coincide.
    if (!IsConvexQuad(quad) || DrawnArea(quad) <= 0) return std::nullopt;
    return quad;
}

double GridStep(double degrees) {
    static constexpr double kSteps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5, 1, 2, 2.5, 5, 10, 15, 20, 30, 45, 60, 90};
    for (double step : kSteps) {
        // The first step giving at most ten intervals wins: for 36 degrees, 2.5 would give 14.4
        // and 5 gives 7.2, so the step is 5.
        if (degrees / step <= 10) return step;
    }
    return 90;
}

QString LongitudeText(double lon, double step) {
    double normal = std::fmod(lon, kTurn);
    // fmod leaves a value between -360 and 360, so one turn is enough: 190 becomes -170 and reads
    // "170°W".
    if (normal > 180) normal -= kTurn;
    if (normal <= -180) normal += kTurn;
    // East and west meet at this meridian, so it carries no letter; the tolerance absorbs small
    // rounding errors.
    if (std::fabs(std::fabs(normal) - 180) < 1e-9) return QString("180") + QChar(0x00b0);
    return Degrees(normal, step, "E", "W");
}

QString LatitudeText(double lat, double step) { return Degrees(lat, step, "N", "S"); }

} // namespace sg::map
