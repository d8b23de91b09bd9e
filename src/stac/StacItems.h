#pragma once
// The items of a STAC ItemCollection (a GeoJSON FeatureCollection of STAC
// Items), as the folder's listing takes them: one scene per item, in file
// order, with its image name, acquisition time, browse link and the few
// properties the scene list shows.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg::stac {

// The file a STAC search writes into the working folder, and that a folder
// without a gateway listing is read from.
inline constexpr const char* kItemsFileName = "stac-items.geojson";
// How the run report and the window name the source of such a folder.
inline constexpr const char* kDataCentreName = "STAC";

struct StacItem {
    std::string id;
    // id + ".jpg"; empty when the id holds a character outside A-Z a-z 0-9 . _ -
    // (or is empty): such an item is refused as an unsafe name.
    std::string image;
    std::string datetime;  // properties.datetime as the item gives it (empty when null or absent)
    std::string acquired;  // "YYYY-MM-DDTHH:MM:SS" of datetime, or empty when it does not read as one
    std::string assetKey;  // the asset the browse link was taken from (empty: none)
    std::string link;      // its href (empty: the item has no usable asset)
    std::optional<double> cloudCover;  // eo:cloud_cover
    std::optional<int> wrsPath;        // landsat:wrs_path, or from grid:code WRS2-PPPRRR
    std::optional<int> wrsRow;
    std::string platform;
    // The outer ring of the item's geometry (a Polygon, or a MultiPolygon's
    // first polygon) as longitude/latitude pairs in file order, the closing
    // point dropped; empty when the item has no such geometry.
    std::vector<std::array<double, 2>> footprint;
};

// The member of the FeatureCollection in which a search records what it asked
// for: {"bbox": [west, south, east, north], ...}.
inline constexpr const char* kSearchMember = "scenegrab:search";

struct StacItems {
    std::vector<StacItem> items;
    // The box of the search that wrote the file (its kSearchMember's bbox),
    // west, south, east, north; nullopt when the file records none.
    std::optional<std::array<double, 4>> searchBox;
    // The items' stac_version (the first item's that has one; the collection's
    // own otherwise); empty when none gives one.
    std::string stacVersion;
};

// True when `id` is not empty and holds only A-Z a-z 0-9 . _ -.
bool IsSafeItemId(std::string_view id);

// The asset of `assetKey` (when not empty); otherwise among the assets of
// type image/jpeg: "reduced_resolution_browse", else the first with the role
// "overview", else "thumbnail". A relative href is taken from the item's
// "self" link.
// Throws sg::StepError when the text is not a FeatureCollection (or a single
// Feature) or an item is not an object with an id.
StacItems ParseItems(std::string_view json, const std::string& assetKey = std::string());

// "YYYY-MM-DDTHH:MM:SS" of an RFC 3339 date-time ("2000-01-15T10:22:33.5Z"),
// empty when the text does not begin with one.
std::string AcquiredText(std::string_view datetime);

// Path and row of a WRS-2 grid code "WRS2-PPPRRR"; nullopt for any other text.
std::optional<std::pair<int, int>> WrsFromGridCode(std::string_view code);

} // namespace sg::stac
