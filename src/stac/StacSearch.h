#pragma once
// A STAC API Item Search: the first request's body, the requests that the
// answers' "next" links ask for, and the paging through them to one
// ItemCollection. The HTTP itself is the caller's (a function given to
// SearchAllPages), so all of this runs on bytes alone.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sg::stac {

struct SearchParameters {
    std::vector<std::string> collections;
    std::optional<std::array<double, 4>> bbox;  // west, south, east, north
    std::string datetime;                       // "FROM/TO" (empty: not sent)
    std::optional<int> limit;                   // items per page (not sent: the server's)
};

struct SearchRequest {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::string body;    // the JSON body of a POST; empty for a GET
    bool operator==(const SearchRequest&) const = default;
};

// What one request answered.
struct SearchAnswer {
    long status = 0;
    std::string body;
};

// A box typed as "WEST,SOUTH,EAST,NORTH" in degrees; nullopt when it is not
// four numbers, a latitude lies beyond 90 or a longitude beyond 180 degrees,
// or the south lies north of the north.
std::optional<std::array<double, 4>> ParseBbox(const std::string& text);

// The search address of an API: URL + "/search" (a URL that ends in
// "/search" already is taken as it is).
std::string SearchUrl(const std::string& apiUrl);

// The JSON body of the first request: collections, bbox, datetime and limit,
// those given only.
std::string SearchBody(const SearchParameters& parameters);

// The request that the "next" link of `page` asks for, after `previous`:
// a GET of its href, or a POST of its href with its body, merged into the
// previous POST body when its "merge" is true. nullopt when the page has no
// next link. A relative href is taken from the previous request's address.
// Throws sg::StepError when the page is not a JSON object or the link is unusable.
std::optional<SearchRequest> NextRequest(const std::string& page, const SearchRequest& previous,
                                         const std::string& lastPostBody);

// The address `href` stands for, read from the page at `base`.
std::string ResolveHref(const std::string& base, const std::string& href);

struct SearchResult {
    std::string collection;  // one GeoJSON FeatureCollection of every item, in order
    std::size_t items = 0;
    std::size_t pages = 0;
};

using SearchFetch = std::function<SearchAnswer(const SearchRequest&)>;
// Told after each page: its number and the items so far.
using SearchProgress = std::function<void(std::size_t page, std::size_t items)>;

// Sends the search and follows the next links until there is none, a page
// brings no items, or `maxItems` (0: no limit) items are in. Throws
// sg::StepError naming the page when a request fails (fetch throws, or the
// status is not 2xx) or an answer is not a FeatureCollection.
SearchResult SearchAllPages(const std::string& apiUrl, const SearchParameters& parameters, std::size_t maxItems,
                            const SearchFetch& fetch, const SearchProgress& progress = {});

} // namespace sg::stac
