#pragma once
// Drawing the scene map with a QPainter, in two layers: the imagery (the
// basemap and each present scene's browse image warped into its footprint)
// and the overlay (grid, search box, outlines, labels, legend and notes),
// which vector outputs keep as vectors.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <functional>
#include <set>
#include <vector>

#include "map/Basemap.h"
#include "map/MapContent.h"
#include "map/MapGeometry.h"

class QPainter;

namespace sg::map {

// A scene's browse image, small; nullptr when there is none (yet).
using ImageLookup = std::function<const QImage*(int index)>;

// Scenes up to this many carry their index on the map.
inline constexpr int kMostIndexLabels = 50;

QColor OutlineColour(Outline outline);
inline const QColor kSearchBoxColour(255, 70, 230);

// Draws `image` into the quadrilateral polygon `footprint` (pixels): its
// corners go to `corners` (top-left, top-right, bottom-right, bottom-left) by
// a projective warp, and nothing is painted outside `footprint`. False when
// the corners make no quadrilateral (nothing is drawn).
bool DrawIntoFootprint(QPainter& painter, const QImage& image, const QPolygonF& footprint,
                       const std::array<QPointF, 4>& corners);

// What the imagery layer drew: the scenes drawn with their image, and those
// left out because later scenes cover them whole.
struct ImageryResult {
    int drawn = 0;
    int covered = 0;
};

// The basemap over the projection's target, then the images of the present
// scenes, in order (the last on top). A scene's image wholly hidden under
// those drawn after it is not drawn at all.
ImageryResult DrawImagery(QPainter& painter, const MapContent& content, const MapProjection& projection,
                          const Basemap& basemap, const ImageLookup& images);

struct OverlayOptions {
    std::set<int> selected;   // outlined strongly
    int hovered = 0;          // outlined lightly and named (0: none)
    bool legend = true;
    double unit = 1.0;        // the size of a pixel of the design, in device pixels
    std::vector<QString> notes;  // told besides the content's own (the basemap's absence)
};

// The grid and its degrees, the search box (dashed), every scene's outline
// (dashed when its image is missing), the indexes when the scenes are few,
// the title, the legend and the notes.
void DrawOverlay(QPainter& painter, const MapContent& content, const MapProjection& projection,
                 const OverlayOptions& options);

// The topmost scene whose footprint holds `pixel`; 0 for none.
int SceneAt(const MapContent& content, const MapProjection& projection, const QPointF& pixel);

} // namespace sg::map
