#pragma once
// What the scene map shows of a folder: each scene with a footprint, placed
// for drawing (unwrapped, on one side of the antimeridian with the others),
// with the outline its mark and suggestion give it; the search box; the
// frame around them; and the notes the map carries (no footprints, a
// missing basemap, scenes without a footprint).
#include <QString>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "map/MapGeometry.h"
#include "review/SceneCatalogueData.h"

namespace sg::map {

// The colour of a scene's outline, in the order of the legend: its mark, else
// whether it is suggested. A scene whose image is missing is drawn dashed.
enum class Outline { Kept, Rejected, Suggested, Unmarked };

struct MapScene {
    int index = 0;          // in the listing, from 1
    Ring ring;              // placed for drawing
    Outline outline = Outline::Unmarked;
    sg::review::Mark mark = sg::review::Mark::None;
    bool present = false;   // its image is in the folder (drawn into the footprint); else an outline only
    QString label;          // "#12 LE07_....jpg", for a hover
    QString details;        // the label with the date and figures, for a tooltip
};

struct SearchBox {
    LonLatBox box;          // placed beside the scenes
    QString source;         // "the search", or the query file's name
};

struct MapContent {
    std::vector<MapScene> scenes;   // in drawing order (index order: the last is on top)
    std::optional<SearchBox> searchBox;
    LonLatBox frame;                // the footprints and the box with a margin
    int withoutFootprint = 0;       // scenes shown but with no footprint
    bool anyFootprint = false;
    std::vector<QString> notes;     // told on the map (and on standard error by the headless mode)
    QString title;
};

// The legend's name of an outline: "kept", "rejected", "suggested", "unmarked".
QString OutlineName(Outline outline);

// The scenes `shown` (indexes, any order; nullptr: all) of `catalogue` on the
// map, `suggested` told apart, with the search box (`box`: west, south,
// east, north, as the catalogue or a query file gives it; `boxSource` names it).
MapContent BuildMapContent(const sg::review::SceneCatalogue& catalogue, const std::set<int>& suggested,
                           const std::vector<int>* shown, const std::optional<std::array<double, 4>>& box,
                           const QString& boxSource);

// The note of a listing without footprints.
inline constexpr const char* kNoFootprintsNote = "The listing carries no footprints: no scene can be placed on the map";

} // namespace sg::map
