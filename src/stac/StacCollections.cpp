/*
 * Lists an API's collections and formats each as a line of text. PlanSearch supplies the address
 * of the first page, and a loop then fetches pages, turns their objects into entries and lets
 * NextRequestOfPage choose the following request. A set of the requests already sent keeps links
 * that lead in a circle from looping forever. Nothing is returned until the last page is read, so
 * an error on a later page loses the earlier entries.
 */
#include "stac/StacCollections.h"

#include <nlohmann/json.hpp>
#include <set>

#include "stac/SearchPage.h"
#include "state/StepError.h"

namespace sg::stac {
namespace {

using json = nlohmann::ordered_json;

std::string TextOr(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

std::string IntervalOf(const json& collection) {
    const json* v = &collection;
    for (const char* key : {"extent", "temporal", "interval"}) {
        // Each step down needs an object holding the key; a break in the path gives an empty
        // interval.
        if (!v->is_object() || !v->contains(key)) return {};
        v = &(*v)[key];
    }
    if (!v->is_array() || v->empty() || !(*v)[0].is_array() || (*v)[0].size() < 2) return {};
    // A null start gives "/END", and two nulls give "/".
    return TextOr((*v)[0][0]) + "/" + TextOr((*v)[0][1]);
}

} // namespace

std::vector<CollectionEntry> ListCollections(const std::string& apiUrl, const SearchFetch& fetch) {
    std::string url = apiUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Only dataUrl is used from the plan, so conformance is not asked for; an unreadable landing
    // page leads to "/collections".
    const SearchPlan plan = PlanSearch(url, fetch, false);
    SearchRequest request{"GET", plan.dataUrl.empty() ? url + "/collections" : plan.dataUrl, ""};
    std::vector<CollectionEntry> entries;
    std::set<std::string> asked;
    for (std::size_t number = 1;; ++number) {
        const std::string where = "Page " + std::to_string(number) + " of the collections (" + request.url + ")";
        // Method, address and body together identify a request, since POST pages may differ in the
        // body alone.
        if (!asked.insert(request.method + " " + request.url + "\n" + request.body).second) {
            throw StepError(where + " was asked before: the API sent that page again, and the listing stops there");
        }
        const json page = FetchPage(fetch, request, where);
        if (!page.is_object() || !page.contains("collections") || !page["collections"].is_array()) {
            throw StepError(where + " holds no list of collections");
        }
        for (const json& c : page["collections"]) {
            if (!c.is_object()) continue;
            entries.push_back({TextOr(c.value("id", json())), TextOr(c.value("title", json())), IntervalOf(c)});
        }
        std::optional<SearchRequest> next;
        try {
            next = NextRequestOfPage(page, request, request.body);
        } catch (const StepError& e) {
            throw StepError(where + ": " + e.what());
        }
        // An empty page ends the listing even when it carries a next link.
        if (!next || page["collections"].empty()) break;
        request = std::move(*next);
    }
    return entries;
}

std::string CollectionLine(const CollectionEntry& entry) {
    auto flat = [](std::string text) {
        // Tabs separate the columns, so one inside an id or title would shift those after it.
        for (char& c : text) {
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        }
        return text;
    };
    return flat(entry.id) + '\t' + flat(entry.title) + '\t' + entry.interval;
}

} // namespace sg::stac
