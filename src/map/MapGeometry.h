#pragma once
// The geometry of the scene map: footprints as longitude/latitude rings,
// unwrapped across the antimeridian and placed side by side, the frame that
// holds them, the plate carrée projection of that frame onto a rectangle of
// pixels (north up, east right, one scale for both axes), the four corners of
// a footprint that a browse image's corners go to, and the grid's step.
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace sg::map {

using LonLat = std::array<double, 2>;  // longitude, latitude in degrees
using Ring = std::vector<LonLat>;

// A box in degrees; east > west always (east may pass 180 after unwrapping).
struct LonLatBox {
    double west = 0, south = 0, east = 0, north = 0;
    double Width() const { return east - west; }
    double Height() const { return north - south; }
    double CentreLon() const { return (west + east) / 2; }
    bool operator==(const LonLatBox&) const = default;
};

// `ring` with each longitude moved by whole turns so that consecutive points
// differ by less than 180 degrees: a footprint across the antimeridian becomes
// one unbroken shape (179, -179 gives 179, 181). The first point stays.
Ring Unwrapped(const Ring& ring);

// The smallest box around a ring (unwrapped first); nullopt for an empty ring.
std::optional<LonLatBox> BoxOf(const Ring& ring);

// A search box (west, south, east, north) as a box: a west beyond its east
// crosses the antimeridian, so the east moves a turn on. nullopt for a box
// that is not finite or whose south lies above its north.
std::optional<LonLatBox> SearchBoxOf(const std::array<double, 4>& box);

// The turn (a multiple of 360) to add to the longitudes of each of `centres`
// so that they all lie in the shortest stretch of longitude that holds them:
// the scenes on both sides of the antimeridian come together on one side.
std::vector<double> SideBySide(const std::vector<double>& centres);

// The frame of the map: the boxes together with a margin on each side (a
// twentieth of the larger span, at least a tenth of a degree), the latitudes
// kept within the poles. The whole world when there are no boxes.
LonLatBox FrameAround(const std::vector<LonLatBox>& boxes);

// Plate carrée onto pixels: x grows east, y grows south, one scale.
class MapProjection {
public:
    MapProjection() = default;
    // The frame fitted into `target` whole, centred, the spare side widened.
    static MapProjection Fit(const LonLatBox& frame, const QRectF& target);
    // The view centred on (lon, lat) at `pixelsPerDegree`.
    static MapProjection Centred(double lon, double lat, double pixelsPerDegree, const QRectF& target);

    QPointF ToPixel(double lon, double lat) const;
    QPointF ToPixel(const LonLat& point) const { return ToPixel(point[0], point[1]); }
    LonLat ToLonLat(const QPointF& pixel) const;
    QPolygonF ToPixels(const Ring& ring) const;

    const QRectF& Target() const { return target_; }
    double PixelsPerDegree() const { return scale_; }
    // The longitudes and latitudes the target shows.
    LonLatBox Shown() const;
    LonLat Centre() const;

private:
    QRectF target_;
    double west_ = -180, north_ = 90, scale_ = 1;
};

// The points of `ring` that a browse image's top-left, top-right,
// bottom-right and bottom-left corners go to. Four
// points are taken in their ring order, turned clockwise as drawn (north up),
// starting at the north-western one; a longer ring gives its extreme points
// towards north-west, north-east, south-east and south-west. Longitudes are
// compared as drawn (unwrap first). nullopt for fewer than four points or
// corners that do not make a quadrilateral.
std::optional<std::array<LonLat, 4>> ImageCorners(const Ring& ring);

// The spacing of the grid lines, in degrees, for a span of `degrees`: a
// round step that gives about four to ten lines.
double GridStep(double degrees);

// "30°E", "12.5°S", "0°"; a longitude is taken into -180..180 first.
QString LongitudeText(double lon, double step);
QString LatitudeText(double lat, double step);

} // namespace sg::map
