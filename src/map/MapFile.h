#pragma once
// The scene map of a folder drawn into a file: a PNG, an SVG or a PDF by the
// file's ending, written whole through a temporary file. Needs a
// QGuiApplication (fonts) but no window system.
#include <QImage>
#include <QSize>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "map/Basemap.h"
#include "map/MapContent.h"
#include "map/MapPainter.h"
#include "review/SceneCatalogueData.h"
#include "review/SceneSuggestion.h"

namespace sg::map {

enum class MapFormat { Png, Svg, Pdf };

// ".png", ".svg" or ".pdf" in any letter case; nullopt for any other name.
std::optional<MapFormat> MapFormatOf(const std::string& path);

// The size of a PNG or SVG map, in pixels; a PDF map is an A4 page across,
// drawn to the same design.
inline constexpr int kMapWidth = 1600;
inline constexpr int kMapHeight = 1000;

// The map drawn into an image of `size`: imagery and overlay.
QImage RenderMap(const MapContent& content, const Basemap& basemap, const ImageLookup& images,
                 QSize size = QSize(kMapWidth, kMapHeight));

// Writes the map into `path` (PNG, SVG or PDF by its name). The images stay
// pixels in every format; the grid, outlines, box, labels and legend are
// vectors in an SVG or a PDF. Throws sg::StepError with a message for the
// user: an unknown format or a file that cannot be written.
void WriteMap(const std::string& path, const MapContent& content, const Basemap& basemap, const ImageLookup& images);

// The browse images of the present scenes of `content` (by index), decoded
// small on worker threads: each at about the size its footprint takes on a
// map of `size`, never more than 640 pixels across. Each decoded scene's
// facts go into `catalogue` (for the suggestions). `unreadable` gets the
// present scenes that do not decode, in index order.
std::map<int, QImage> DecodeMapImages(sg::review::SceneCatalogue& catalogue, const MapContent& content,
                                      QSize size = QSize(kMapWidth, kMapHeight), std::vector<int>* unreadable = nullptr);

struct FolderMapResult {
    std::vector<QString> notes;   // what the map tells besides its scenes (no footprints, no basemap)
    std::vector<int> unreadable;  // present scenes that do not decode
    int onMap = 0;                // scenes with a footprint
};

// The whole map of a folder into `path`: every scene, the suggestions of
// `period`, the search box of the folder (SearchBoxOfFolder). The folder's
// present images are measured on the way.
FolderMapResult WriteFolderMap(const std::string& path, sg::review::SceneCatalogue& catalogue,
                               sg::review::SuggestPeriod period, const Basemap& basemap);

} // namespace sg::map
