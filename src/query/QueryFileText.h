#pragma once
// The text of a query file: an ODL INVENTORY_SEARCH message of 33 lines.
#include <string>
#include <vector>

namespace sg::query {

// The typed texts of the Query tab that go into the file, as they stand.
struct QueryFields {
    std::string name;
    std::string northLat, southLat, westLon, eastLon;
    std::string yearStart, monthStart, dayStart;
    std::string yearStop, monthStop, dayStop;
};

// The 33 lines of the file, without their line ends.
std::vector<std::string> QueryFileLines(const QueryFields& fields);

} // namespace sg::query
