#pragma once
// A query file, as the Query tab writes it, read as the box and the dates of
// a STAC search.
#include <array>
#include <string>
#include <string_view>

namespace sg::stac {

struct QueryBoxAndDates {
    std::array<double, 4> bbox{};  // west, south, east, north
    std::string datetime;          // "1999-07-01T00:00:00Z/2000-12-31T23:59:59Z"
};

// Takes NORTH_LATITUDE, SOUTH_LATITUDE, WEST_LONGITUDE, EAST_LONGITUDE,
// START_DATE and STOP_DATE ("1999-7-1T00:00:00Z", no leading zeros needed).
// Throws sg::StepError naming the line (and its number) of a value that does
// not read as a latitude, longitude or date (the tab's initial texts, month 0),
// or the key that is missing.
QueryBoxAndDates ReadQuerySearch(std::string_view fileText);

} // namespace sg::stac
