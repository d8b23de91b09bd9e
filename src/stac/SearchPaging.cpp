// The paging of a search: each page parsed once, its items written out as
// they come, its next link taken from the same parse.
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "stac/SearchPage.h"
#include "stac/StacItems.h"
#include "stac/StacSearch.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"

namespace sg::stac {

namespace {

using json = nlohmann::ordered_json;
// Takes bytes of the collection; an empty view: a page is through.
using Write = std::function<void(std::string_view)>;

// Bytes that are not valid UTF-8 become the replacement character; by default dump would throw and
// one bad text would end the search.
std::string Dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Parameters that were not given are left out, so the record shows only what the search was
// limited by.
std::string RecordOf(const SearchPlan& plan, const SearchParameters& p) {
    json search = json::object();
    search["url"] = plan.apiUrl;
    if (!p.collections.empty()) search["collections"] = p.collections;
    if (p.bbox) search["bbox"] = *p.bbox;
    if (!p.datetime.empty()) search["datetime"] = p.datetime;
    if (p.maxCloud) search["max_cloud"] = *p.maxCloud;
    return Dumped(search);
}

bool HasId(const json& item) {
    if (!item.is_object()) return false;
    const auto id = item.find("id");
    // As the reader takes them: a text (an empty one is named by its place) or a whole number.
    return id != item.end() && (id->is_string() || id->is_number_integer());
}

// An item without a numeric cover is kept, and so is one exactly at the limit: with 20, a cover of
// 20 stays and 20.1 is dropped.
bool Cloudier(const json& item, int maxCloud) {
    const auto properties = item.find("properties");
    if (properties == item.end() || !properties->is_object()) return false;
    const auto cover = properties->find("eo:cloud_cover");
    return cover != properties->end() && cover->is_number() && cover->get<double>() > maxCloud;
}

void ThrowIfCancelled(const SearchOptions& options) {
    if (options.cancel && options.cancel->Cancelled()) throw SearchCancelled();
}

// The method and body count too, since POST pages may share one URL and differ only in the body.
std::string Key(const SearchRequest& r) { return r.method + '\n' + r.url + '\n' + r.body; }

// Asks for page after page and streams one collection through `write`: the head, the items, then
// the closing brackets. An exception leaves what was written unfinished, so the caller must not
// use it then.
SearchResult RunSearch(const SearchPlan& plan, const SearchParameters& p, const SearchOptions& options,
                       const SearchFetch& fetch, const Write& write) {
    SearchResult result;
    result.notice = plan.notice;
    result.cloudFilter = p.maxCloud ? CloudFilterFor(plan) : CloudFilter::None;
    SearchRequest request = FirstRequest(plan, p, result.cloudFilter);
    // Kept apart from the request because a GET page in between has no body, and NextRequestOfPage
    // is given the last one that was posted.
    std::string lastPostBody = request.method == "POST" ? request.body : std::string();
    std::unordered_map<std::string, std::size_t> asked;  // each request, by the page it was
    bool begun = false;
    for (;;) {
        ThrowIfCancelled(options);
        const std::size_t pageNumber = result.pages + 1;
        const std::string where = "Page " + std::to_string(pageNumber) + " of the search (" + request.method + " " +
                                  request.url + ")";
        // Stops endless paging: if page 3 links back to the request of page 1, the fourth round
        // finds it here and throws, naming page 1.
        const auto [seen, fresh] = asked.emplace(Key(request), pageNumber);
        if (!fresh) {
            throw StepError(where + " is page " + std::to_string(seen->second) + " again: the API sent page " +
                            std::to_string(seen->second) + " again, and the search stops there");
        }
        json page = FetchPage(fetch, request, where, [&options] { ThrowIfCancelled(options); });
        // The object test must stay first, as value() throws on any other kind of JSON.
        const bool collection = page.is_object() && page.value("type", json()) == "FeatureCollection" &&
                                page.contains("features") && page["features"].is_array();
        if (!collection) throw StepError(where + " is not a GeoJSON FeatureCollection");
        ++result.pages;
        // The head waits for the first valid page, because the version is taken from it; a search
        // whose first page fails writes nothing.
        if (!begun) {
            std::string head = "{\"type\": \"FeatureCollection\",";
            const auto version = page.find("stac_version");
            if (version != page.end() && version->is_string()) head += " \"stac_version\": " + Dumped(*version) + ",";
            head += "\n \"" + std::string(kSearchMember) + "\": " + RecordOf(plan, p) + ",\n \"features\": [";
            write(head);
            begun = true;
        }
        json& items = page["features"];
        // An empty page ends the search even if it links to a next one.
        const bool empty = items.empty();
        bool full = false;
        for (json& item : items) {
            // Tested before the item is looked at, so items past the limit are not counted as
            // dropped. A limit of 0 means none.
            if (options.maxItems != 0 && result.items >= options.maxItems) {
                full = true;
                break;
            }
            if (!HasId(item)) {
                // Checked on our side even when the API was asked to filter, so an API that
                // ignores the filter still gives the right items.
                ++result.withoutId;
            } else if (p.maxCloud && Cloudier(item, *p.maxCloud)) {
                ++result.cloudier;
            } else {
                // The comma goes before each item but the first written, so dropped items leave no
                // stray comma.
                write((result.items == 0 ? "\n" : ",\n") + Dumped(item));
                ++result.items;
            }
            item = json();  // written: its memory goes now
        }
        // Catches a limit reached by the last item of a page, which the loop does not see;
        // otherwise one more page would be fetched for nothing.
        full = full || (options.maxItems != 0 && result.items >= options.maxItems);
        // Comes before the progress call, so the page has been passed on by the time it is
        // reported.
        write({});
        if (options.progress) options.progress(result.pages, result.items);
        if (empty || full) break;
        std::optional<SearchRequest> next;
        try {
            next = NextRequestOfPage(page, request, lastPostBody);
        } catch (const StepError& e) {
            throw StepError(where + ": " + e.what());
        }
        if (!next) break;
        request = std::move(*next);
        // Updated only after the next request was worked out from the old body.
        if (request.method == "POST") lastPostBody = request.body;
    }
    write("\n ]}\n");
    return result;
}

} // namespace

// Uses the counts of a finished search, so `parameters` must be those it ran with.
std::vector<std::string> SearchResult::Notices(const SearchParameters& parameters) const {
    std::vector<std::string> notices;
    if (!notice.empty()) notices.push_back(notice);
    auto counted = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " item" : " items"); };
    if (withoutId > 0) notices.push_back(counted(withoutId) + " dropped: not a JSON object with an id");
    if (cloudier > 0 && parameters.maxCloud) {
        notices.push_back(counted(cloudier) + " dropped: cloud cover above " + std::to_string(*parameters.maxCloud) +
                          " %" + (cloudFilter == CloudFilter::None ? " (the API offers no cloud filter)" : ""));
    }
    return notices;
}

// The flag is set before the lock is taken. A SetHook running at the same time then either sees
// the flag or has its hook called here; both may happen, so a hook must bear being called twice.
void SearchCancel::Cancel() {
    cancelled_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (hook_) hook_();
}

// A hook set after the cancel runs at once. It is called with the mutex held, so it must not call
// SetHook or Cancel itself. An empty hook removes the old one, which is no longer running when
// this returns.
void SearchCancel::SetHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
    if (hook_ && cancelled_) hook_();
}

SearchResult SearchToFile(const SearchPlan& plan, const SearchParameters& parameters, const SearchOptions& options,
                          const SearchFetch& fetch, const std::string& path) {
    FileReplacement file(path, ReplaceOptions::Synced());
    constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
    std::string buffer;
    buffer.reserve(kFlushBytes * 2);
    const SearchResult result = RunSearch(plan, parameters, options, fetch, [&](std::string_view bytes) {
        buffer.append(bytes);
        // The empty view that ends a page forces the buffer out, and a large page is also written
        // in pieces of about 1 MiB.
        if (bytes.empty() || buffer.size() >= kFlushBytes) {
            file.Write(buffer);
            buffer.clear();
        }
    });
    // The closing brackets come after the last page's flush and are still in the buffer.
    file.Write(buffer);
    // Reached only when the whole search succeeded; a cancel or failed page throws past it.
    file.Commit();
    return result;
}

SearchResult SearchAllPages(const SearchPlan& plan, const SearchParameters& parameters, const SearchOptions& options,
                            const SearchFetch& fetch) {
    std::string collection;
    // Holds the whole collection in memory; the empty view after each page adds nothing.
    SearchResult result =
        RunSearch(plan, parameters, options, fetch, [&collection](std::string_view bytes) { collection.append(bytes); });
    result.collection = std::move(collection);
    return result;
}

// For callers with only an API address: the search runs on DirectPlan's plan, with no way to
// cancel it.
SearchResult SearchAllPages(const std::string& apiUrl, const SearchParameters& parameters, std::size_t maxItems,
                            const SearchFetch& fetch, const SearchProgress& progress) {
    SearchOptions options;
    options.maxItems = maxItems;
    options.progress = progress;
    return SearchAllPages(DirectPlan(apiUrl), parameters, options, fetch);
}

} // namespace sg::stac
