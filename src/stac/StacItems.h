#pragma once
// The items of a STAC ItemCollection (a GeoJSON FeatureCollection of STAC
// Items), as the folder's listing takes them: one scene per item, in file
// order, with its image name, acquisition time, browse link and the few
// properties the scene list shows. The file is read as a stream: only what a
// scene needs is kept of each item, so a folder of a million items reads in
// memory in proportion to its scenes, not to its file.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stac/ItemNames.h"
#include "stac/ItemTime.h"

namespace sg::stac {

// The file a STAC search writes into the working folder, and that a folder
// without a gateway listing is read from.
inline constexpr const char* kItemsFileName = "stac-items.geojson";
// How the run report and the window name the source of such a folder.
inline constexpr const char* kDataCentreName = "STAC";
// The deepest nesting of arrays and objects a file may hold; a real item
// needs fewer than ten levels.
inline constexpr int kMaxJsonDepth = 256;

struct StacItem {
    std::size_t position = 0;  // in the file, counted from 1 (items skipped included)
    std::string id;            // as the item gives it; a numeric id as its decimal text
    // The image's file name: ImageStem(id) with ".jpg", or ".png" when the
    // browse asset is a PNG; made distinct from the names of earlier items.
    std::string image;
    ImageFormat format = ImageFormat::Jpeg;  // what the browse asset is expected to be
    std::string datetime;  // the time text the acquisition time was read from (empty: none)
    std::string acquired;  // "YYYY-MM-DDTHH:MM:SS" in UTC, or empty when the item gives no readable time
    std::string assetKey;  // the asset the browse link was taken from (empty: none)
    std::string link;      // its address (empty: the item has no usable asset)
    // Why link is empty although a browse asset was chosen (a relative href
    // and no absolute "self" link); empty otherwise.
    std::string linkProblem;
    std::optional<double> cloudCover;  // eo:cloud_cover
    std::optional<int> wrsPath;        // landsat:wrs_path, eo:column, or from grid:code WRS2-PPPRRR
    std::optional<int> wrsRow;         // landsat:wrs_row, eo:row, or from grid:code
    std::string platform;              // platform, else eo:platform
    // The outer ring of the item's geometry (a Polygon, or a MultiPolygon's
    // first polygon) as longitude/latitude pairs in file order, the closing
    // point dropped; empty when the item has no such geometry.
    std::vector<std::array<double, 2>> footprint;
};

// The member of the FeatureCollection in which a search records what it asked
// for: {"bbox": [west, south, east, north], ...}.
inline constexpr const char* kSearchMember = "scenegrab:search";

// What a file tells beside its items.
struct StacItemsFacts {
    // The box of the search that wrote the file (its kSearchMember's bbox),
    // west, south, east, north; nullopt when the file records none.
    std::optional<std::array<double, 4>> searchBox;
    // The items' stac_version (the first item's that has one; the collection's
    // own otherwise); empty when none gives one.
    std::string stacVersion;
    // What the user should hear of the reading, one line each: the items
    // skipped (not an object, or without an id), how many and why; the items
    // without an acquisition time, by id.
    std::vector<std::string> notices;
    std::size_t skipped = 0;
};

struct StacItems : StacItemsFacts {
    std::vector<StacItem> items;
};

// Each item of `json` in file order, its browse asset chosen (see
// BrowseAssetKey) and its link made absolute; `image` is not yet made
// distinct from other items' (MakeImageNamesDistinct does that over all).
// An item that is not an object or has no id is skipped and counted.
// Throws sg::StepError when the text is not JSON, nests deeper than
// kMaxJsonDepth, or is not a FeatureCollection (or a single Feature).
using ItemSink = std::function<void(StacItem&&)>;
StacItemsFacts ReadItems(std::string_view json, const std::string& assetKey, const ItemSink& sink);
// The same, streamed from the file at `path`.
StacItemsFacts ReadItemsFile(const std::string& path, const std::string& assetKey, const ItemSink& sink);

// All items of `json`, their image names made distinct.
StacItems ParseItems(std::string_view json, const std::string& assetKey = std::string());

// Path and row of a WRS-2 grid code "WRS2-PPPRRR"; nullopt for any other text.
std::optional<std::pair<int, int>> WrsFromGridCode(std::string_view code);

} // namespace sg::stac
