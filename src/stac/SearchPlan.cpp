// Where a search goes: the landing page's search link and conformance
// classes, and the first request built for them.
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "stac/SearchPage.h"
#include "stac/StacSearch.h"

namespace sg::stac {
namespace {

using json = nlohmann::ordered_json;

// Every closing slash goes, so "a/v1//" becomes "a/v1" and a path can be appended with exactly one
// slash; a text of slashes alone becomes empty.
std::string WithoutClosingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string Upper(std::string text) {
    // std::toupper is undefined for negative values, which a plain char above 127 can be, hence
    // the cast.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The document at `url` as a JSON object, or what kept it from being one.
std::optional<json> ReadObject(const std::string& url, const SearchFetch& fetch, std::string& why) {
    // Three failures end in nullopt, each with its own words in `why`: a fetch that throws, a
    // status outside 200 to 299, and a body that is no object. On success `why` is left untouched.
    // The words carry no subject, since PlanSearch puts the page's address in front of them.
    SearchAnswer answer;
    try {
        answer = fetch(SearchRequest{"GET", url, ""});
    } catch (const std::exception& e) {
        why = std::string("could not be read: ") + e.what();
        return std::nullopt;
    }
    if (answer.status < 200 || answer.status > 299) {
        why = "could not be read (HTTP " + std::to_string(answer.status) + ")";
        return std::nullopt;
    }
    try {
        json document = ParsePage(answer.body);
        // Valid JSON of another kind, such as an array, falls through to the same message as a
        // body that does not parse.
        if (document.is_object()) return document;
    } catch (const std::exception&) {
        // told below
    }
    why = "is not a JSON object";
    return std::nullopt;
}

std::vector<std::string> Classes(const json& document) {
    std::vector<std::string> classes;
    const auto found = document.find("conformsTo");
    if (found == document.end() || !found->is_array()) return classes;
    for (const json& c : *found) {
        // Entries that are not text are passed over, since get<std::string> would throw on them.
        if (c.is_string()) classes.push_back(c.get<std::string>());
    }
    return classes;
}

std::vector<std::string> ConformanceAt(const std::string& apiUrl, const SearchFetch& fetch) {
    std::string why;
    const std::optional<json> document = ReadObject(WithoutClosingSlashes(apiUrl) + "/conformance", fetch, why);
    // The reason for a failure is dropped here: an unreadable conformance page counts as one that
    // declares no classes.
    return document ? Classes(*document) : std::vector<std::string>{};
}

// Percent-encoding of a query parameter's value; "," ":" "/" stay.
std::string Encoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        // std::isalnum needs the non-negative value that the unsigned char loop variable gives.
        // Other bytes are written one by one as three characters, which with the closing zero fill
        // `hex`: "a <= 5" becomes "a%20%3C%3D%205".
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == ',' || c == ':' || c == '/') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// For 20 this gives {"eo:cloud_cover":{"lte":20}}.
json CloudQuery(int maxCloud) { return json{{"eo:cloud_cover", {{"lte", maxCloud}}}}; }
json CloudCql2(int maxCloud) {
    // For 20 this gives {"op":"<=","args":[{"property":"eo:cloud_cover"},20]}.
    return json{{"op", "<="}, {"args", json::array({json{{"property", "eo:cloud_cover"}}, maxCloud})}};
}

} // namespace

bool IsSearchUrl(const std::string& apiUrl) {
    const std::string url = WithoutClosingSlashes(apiUrl);
    constexpr std::string_view kSearch = "/search";
    // The size test comes first because the unsigned subtraction would wrap around for a text
    // shorter than "/search".
    return url.size() >= kSearch.size() && url.compare(url.size() - kSearch.size(), kSearch.size(), kSearch) == 0;
}

std::string SearchUrl(const std::string& apiUrl) {
    const std::string url = WithoutClosingSlashes(apiUrl);
    // An address that already ends in "/search" is kept, so "a/v1" and "a/v1/search/" both give
    // "a/v1/search".
    return IsSearchUrl(url) ? url : url + "/search";
}

SearchPlan DirectPlan(const std::string& apiUrl) {
    SearchPlan plan;
    plan.apiUrl = apiUrl;
    plan.searchUrl = SearchUrl(apiUrl);
    return plan;
}

SearchPlan PlanSearch(const std::string& apiUrl, const SearchFetch& fetch, bool wantConformance) {
    SearchPlan plan = DirectPlan(apiUrl);
    // A search address is taken as given and no landing page is read, so such a plan gets no data
    // link.
    if (IsSearchUrl(apiUrl)) {
        if (wantConformance) {
            const std::string url = WithoutClosingSlashes(apiUrl);
            // Cuts the 7 characters of "/search": "a/v1/search" leaves "a/v1", whose conformance
            // page is then asked.
            plan.conformsTo = ConformanceAt(url.substr(0, url.size() - 7), fetch);
        }
        return plan;
    }
    const std::string landingUrl = WithoutClosingSlashes(apiUrl);
    std::string why;
    const std::optional<json> landing = ReadObject(landingUrl, fetch, why);
    std::optional<std::string> getHref, postHref;
    if (landing) {
        const auto links = landing->find("links");
        if (links != landing->end() && links->is_array()) {
            for (const json& link : *links) {
                // The contains test must precede the [] access, because on a const json a missing
                // key is undefined behaviour.
                if (!link.is_object() || !link.contains("href") || !link["href"].is_string()) continue;
                const std::string rel = link.value("rel", json()).is_string() ? link["rel"].get<std::string>() : "";
                // The slash is put back for relative links: by the usual URL rules "search"
                // against "a/v1" would replace "v1", while against "a/v1/" it lands below it.
                const std::string href = ResolveHref(landingUrl + "/", link["href"].get<std::string>());
                if (rel == "data" && plan.dataUrl.empty()) plan.dataUrl = href;
                if (rel != "search") continue;
                const std::string method =
                    link.contains("method") && link["method"].is_string() ? Upper(link["method"].get<std::string>()) : "GET";
                // The first link of each method wins, and a search link that names no method
                // counts as GET.
                if (method == "POST" && !postHref) postHref = href;
                if (method == "GET" && !getHref) getHref = href;
            }
        }
        // Set only when the page was read; otherwise `why` already holds the reason from
        // ReadObject.
        if (!postHref && !getHref) why = "names no search link";
    }
    if (postHref || getHref) {
        // POST is preferred when both are offered. With neither, searchUrl keeps the address
        // DirectPlan derived, and the notice says so.
        plan.searchUrl = postHref ? *postHref : *getHref;
        plan.post = postHref.has_value();
    } else {
        plan.notice = "The landing page " + landingUrl + " " + why + "; searching " + plan.searchUrl + " instead";
    }
    if (landing) plan.conformsTo = Classes(*landing);
    // The extra request is made only when the landing page gave no classes and the caller wants
    // them.
    if (plan.conformsTo.empty() && wantConformance) plan.conformsTo = ConformanceAt(landingUrl, fetch);
    return plan;
}

bool ConformsTo(const std::vector<std::string>& classes, const std::string& suffix) {
    for (const std::string& c : classes) {
        // Only the ending is compared, so the host and version in front of "/item-search#query" do
        // not matter.
        if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0) return true;
    }
    return false;
}

CloudFilter CloudFilterFor(const SearchPlan& plan) {
    const auto& c = plan.conformsTo;
    // The query extension goes before CQL2. For CQL2, a POST search can only take the JSON form; a
    // GET search takes text when declared and JSON otherwise. A POST search whose API declares
    // only cql2-text therefore gets None.
    if (ConformsTo(c, "/item-search#query")) return CloudFilter::Query;
    if (ConformsTo(c, "/item-search#filter")) {
        if (ConformsTo(c, "/cql2-json") && (plan.post || !ConformsTo(c, "/cql2-text"))) return CloudFilter::Cql2Json;
        if (!plan.post && ConformsTo(c, "/cql2-text")) return CloudFilter::Cql2Text;
    }
    return CloudFilter::None;
}

std::string SearchBody(const SearchParameters& p) {
    // Starting from an object makes a search without parameters "{}" rather than "null".
    json body = json::object();
    if (!p.collections.empty()) body["collections"] = p.collections;
    if (p.bbox) body["bbox"] = *p.bbox;
    if (!p.datetime.empty()) body["datetime"] = p.datetime;
    if (p.limit) body["limit"] = *p.limit;
    // With `replace`, invalid UTF-8 in a parameter becomes the replacement character instead of
    // making dump throw.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

SearchRequest FirstRequest(const SearchPlan& plan, const SearchParameters& p, CloudFilter filter) {
    const std::optional<int> cloud = p.maxCloud;
    if (plan.post) {
        // Reuses SearchBody so that the shared members are built in one place; the cloud limit is
        // added behind them.
        json body = json::parse(SearchBody(p));
        if (cloud && filter == CloudFilter::Query) body["query"] = CloudQuery(*cloud);
        if (cloud && filter == CloudFilter::Cql2Json) {
            body["filter-lang"] = "cql2-json";
            body["filter"] = CloudCql2(*cloud);
        }
        return SearchRequest{"POST", plan.searchUrl, body.dump(-1, ' ', false, json::error_handler_t::replace)};
    }
    std::vector<std::pair<std::string, std::string>> query;
    if (!p.collections.empty()) {
        std::string joined;
        for (const std::string& c : p.collections) joined += (joined.empty() ? "" : ",") + c;
        query.emplace_back("collections", joined);
    }
    if (p.bbox) {
        std::string joined;
        // dump writes the shortest digits that read back as the same double, where std::to_string
        // would fix six decimals.
        for (const double v : *p.bbox) joined += (joined.empty() ? "" : ",") + json(v).dump();
        query.emplace_back("bbox", joined);
    }
    if (!p.datetime.empty()) query.emplace_back("datetime", p.datetime);
    if (p.limit) query.emplace_back("limit", std::to_string(*p.limit));
    if (cloud && filter == CloudFilter::Query) query.emplace_back("query", CloudQuery(*cloud).dump());
    if (cloud && filter == CloudFilter::Cql2Json) {
        query.emplace_back("filter-lang", "cql2-json");
        query.emplace_back("filter", CloudCql2(*cloud).dump());
    }
    if (cloud && filter == CloudFilter::Cql2Text) {
        query.emplace_back("filter-lang", "cql2-text");
        query.emplace_back("filter", "eo:cloud_cover <= " + std::to_string(*cloud));
    }
    std::string url = plan.searchUrl;
    for (const auto& [name, value] : query) {
        // A search link may bring its own query: "s?k=1" continues with "&limit=5", a bare "s"
        // with "?limit=5".
        url += (url.find('?') == std::string::npos ? "?" : "&") + name + "=" + Encoded(value);
    }
    return SearchRequest{"GET", url, ""};
}

} // namespace sg::stac
