#pragma once
// The search box of a working folder: the one the STAC search recorded, else
// the latitude/longitude box of a query file (*.query) in the folder.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "review/SceneCatalogueData.h"

namespace sg::map {

// The box (west, south, east, north) of a query file's text: its
// NORTH_LATITUDE, SOUTH_LATITUDE, WEST_LONGITUDE and EAST_LONGITUDE lines
// ("KEY = value"). nullopt when one is missing, is not a number, or lies
// beyond ±90 (latitudes) or ±180 (longitudes), or south lies above north.
std::optional<std::array<double, 4>> ReadQueryBox(std::string_view text);

struct FolderBox {
    std::array<double, 4> box{};
    std::string source;  // "the search", or the query file's name
};

// The catalogue's search box; else the box of the first query file in the
// folder (by name) that gives one. nullopt when there is none.
std::optional<FolderBox> SearchBoxOfFolder(const sg::review::SceneCatalogue& catalogue);

} // namespace sg::map
