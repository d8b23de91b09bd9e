#pragma once
// A STAC API Item Search: where to send it (the API's landing page, its search
// link and conformance classes), the first request, the requests that the
// answers' "next" links ask for, and the paging through them into one
// ItemCollection, written item by item as the pages come. The HTTP itself is
// the caller's (a SearchFetch), so all of this runs on bytes alone.
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sg::stac {

struct SearchParameters {
    std::vector<std::string> collections;
    std::optional<std::array<double, 4>> bbox;  // west, south, east, north
    std::string datetime;                       // "FROM/TO" (empty: not sent)
    std::optional<int> limit;                   // items per page (not sent: the server's)
    std::optional<int> maxCloud;                // percent, 0..100: items cloudier are not wanted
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

using SearchFetch = std::function<SearchAnswer(const SearchRequest&)>;

// A box typed as "WEST,SOUTH,EAST,NORTH" in degrees; nullopt when it is not
// four numbers, a latitude lies beyond 90 or a longitude beyond 180 degrees,
// or the south lies north of the north.
std::optional<std::array<double, 4>> ParseBbox(const std::string& text);

// The search address of an API: URL + "/search" (a URL that ends in
// "/search" already is taken as it is).
std::string SearchUrl(const std::string& apiUrl);
// True when the URL (less closing slashes) ends in "/search".
bool IsSearchUrl(const std::string& apiUrl);

// How the API takes a cloud cover limit.
enum class CloudFilter {
    Query,     // item-search#query: {"query": {"eo:cloud_cover": {"lte": N}}}
    Cql2Json,  // item-search#filter with cql2-json: {"filter-lang": "cql2-json", "filter": {...}}
    Cql2Text,  // item-search#filter with cql2-text only (GET): filter=eo:cloud_cover <= N
    None,      // not at all: every item is asked for, the cloudier dropped here
};

// Where and how a search goes.
struct SearchPlan {
    std::string apiUrl;     // as given
    std::string searchUrl;  // the search endpoint
    bool post = true;       // POST with a JSON body, else GET with query parameters
    std::vector<std::string> conformsTo;
    std::string dataUrl;    // the landing page's "data" link (empty: none)
    // Said to the user when the landing page gave no search link and
    // URL/search is used in its place; empty otherwise.
    std::string notice;
};

// The plan of a search of the API at `apiUrl`. A URL ending in "/search" is
// the endpoint itself (POST; its conformance classes read from the API's
// /conformance only when `wantConformance`). Otherwise the landing page is
// read: its "search" link (POST where a search link offers POST, else GET),
// its conformsTo (else URL/conformance). A landing page that cannot be read
// or names no search link gives POST URL/search, and a notice saying so.
// `fetch` failing throws nothing here: each step falls back.
SearchPlan PlanSearch(const std::string& apiUrl, const SearchFetch& fetch, bool wantConformance = true);

// A plan of POST URL/search without asking the API anything.
SearchPlan DirectPlan(const std::string& apiUrl);

// True when one of the classes ends in `suffix` ("/item-search#query").
bool ConformsTo(const std::vector<std::string>& classes, const std::string& suffix);
CloudFilter CloudFilterFor(const SearchPlan& plan);

// The JSON body of the first request: collections, bbox, datetime and limit,
// those given only (no cloud filter).
std::string SearchBody(const SearchParameters& parameters);

// The first request of the plan: a POST of the body, or a GET of the search
// address with collections (comma-joined), bbox, datetime and limit as query
// parameters; with the cloud limit as `filter` says.
SearchRequest FirstRequest(const SearchPlan& plan, const SearchParameters& parameters, CloudFilter filter);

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
    // One GeoJSON FeatureCollection of every item, in order (SearchAllPages
    // only; SearchToFile writes it to its file).
    std::string collection;
    std::size_t items = 0;
    std::size_t pages = 0;
    std::size_t withoutId = 0;  // dropped: not a JSON object with an id
    std::size_t cloudier = 0;   // dropped: cloud cover above the limit
    CloudFilter cloudFilter = CloudFilter::None;
    std::string notice;         // the plan's
    // What the user is told besides the counts: the notice, the dropped items.
    std::vector<std::string> Notices(const SearchParameters& parameters) const;
};

// Told after each page: its number and the items so far.
using SearchProgress = std::function<void(std::size_t page, std::size_t items)>;

// A search stopped from outside: Cancel() from any thread ends the transfer
// under way (through the hook the fetch registered) and the paging.
class SearchCancel {
public:
    void Cancel();
    bool Cancelled() const { return cancelled_.load(); }
    // The hook that ends a transfer under way; called by Cancel(), and at once
    // when already cancelled. An empty function removes it.
    void SetHook(std::function<void()> hook);

private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::function<void()> hook_;
};

// The search was cancelled (SearchCancel).
class SearchCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The search was cancelled"; }
};

struct SearchOptions {
    std::size_t maxItems = 0;  // 0: no limit
    SearchProgress progress;
    const SearchCancel* cancel = nullptr;
};

// Sends the plan's search and follows the next links until there is none, a
// page brings no items, or `maxItems` items are in; writes every item into the
// file at `path` (through a temporary file beside it, which replaces the file
// only when the whole search went through), with the member
// "scenegrab:search" recording what was asked. Items that are not objects
// with an id are dropped, and so are those above the cloud limit. Throws
// sg::StepError naming the page when a request fails (fetch throws, or the
// status is not 2xx), an answer is not a FeatureCollection, nests too deep, or
// a next link asks for a page asked before; SearchCancelled when cancelled.
// The file then keeps what it had.
SearchResult SearchToFile(const SearchPlan& plan, const SearchParameters& parameters, const SearchOptions& options,
                          const SearchFetch& fetch, const std::string& path);

// The same search into SearchResult::collection, planned by DirectPlan.
SearchResult SearchAllPages(const std::string& apiUrl, const SearchParameters& parameters, std::size_t maxItems,
                            const SearchFetch& fetch, const SearchProgress& progress = {});
// The same search of a plan into SearchResult::collection.
SearchResult SearchAllPages(const SearchPlan& plan, const SearchParameters& parameters, const SearchOptions& options,
                            const SearchFetch& fetch);

} // namespace sg::stac
