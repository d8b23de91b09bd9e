#pragma once
// The collections of a STAC API (GET URL/collections, or the landing page's
// "data" link), in the API's order, following the "next" links of the pages.
#include <string>
#include <vector>

#include "stac/StacSearch.h"

namespace sg::stac {

struct CollectionEntry {
    std::string id;
    std::string title;     // empty when none
    std::string interval;  // extent.temporal.interval[0] as "START/END", a null end empty; empty when none
};

// Every collection. Throws sg::StepError naming the page when a request fails,
// an answer holds no "collections" array, or a next link asks for a page asked before.
std::vector<CollectionEntry> ListCollections(const std::string& apiUrl, const SearchFetch& fetch);

// "ID<TAB>TITLE<TAB>INTERVAL".
std::string CollectionLine(const CollectionEntry& entry);

} // namespace sg::stac
