/*
 * Runs a STAC item search over all its pages and joins them into one FeatureCollection text.
 * SearchAllPages posts the body from SearchBody to the address from SearchUrl through the caller's
 * `fetch`, then lets NextRequest turn each page's next link into the following request. It stops
 * when there is no next link, at an empty page, at the item limit, or when a link repeats its own
 * request. The last posted body is carried along because a next link may leave it out or only
 * amend it. Failures become StepErrors that name the page.
 */
#include "stac/StacSearch.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "state/StepError.h"

namespace sg::stac {
namespace {

using json = nlohmann::ordered_json;

json ParseObject(const std::string& text, const std::string& what) {
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw StepError(what + " is not a JSON object");
    return document;
}

// Scheme and authority of an absolute address ("http://host:8080"), or empty.
std::string Origin(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    // Starts behind "://", whose slashes would otherwise end the authority at once.
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

// What stands before the first colon must be made of scheme characters, so "items/a:b" and
// "?token=a:b" count as relative.
bool HasScheme(const std::string& href) {
    const std::size_t colon = href.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = href[i];
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return std::isalpha(static_cast<unsigned char>(href[0])) != 0;
}

} // namespace

std::optional<std::array<double, 4>> ParseBbox(const std::string& text) {
    std::array<double, 4> box{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        // The last part, and no other, must be without a comma, so three or five numbers are
        // refused.
        if ((comma == std::string::npos) != (i == 3)) return std::nullopt;
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::size_t used = 0;
        try {
            // std::stod skips blanks in front, so "1, 2, 3, 4" reads. It throws on a part without
            // a number or one out of range.
            box[i] = std::stod(part, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        while (used < part.size() && part[used] == ' ') ++used;
        // Refuses leftovers as in "12abc", and the "nan" and "inf" that std::stod accepts.
        if (used != part.size() || !std::isfinite(box[i])) return std::nullopt;
        // Even places hold longitudes (west, east), odd ones latitudes (south, north).
        const double limit = i % 2 == 0 ? 180 : 90;
        if (std::fabs(box[i]) > limit) return std::nullopt;
        start = comma + 1;
    }
    // West may be greater than east: such a box crosses the 180th meridian.
    if (box[1] > box[3]) return std::nullopt;
    return box;
}

std::string SearchUrl(const std::string& apiUrl) {
    std::string url = apiUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    constexpr std::string_view kSearch = "/search";
    // Accepts the API's address with or without the last step: "/v1/", "/v1" and "/v1/search" all
    // end as "/v1/search".
    if (url.size() >= kSearch.size() && url.compare(url.size() - kSearch.size(), kSearch.size(), kSearch) == 0) {
        return url;
    }
    return url + "/search";
}

// Parameters that are not set are left out of the body, not sent as null or empty.
std::string SearchBody(const SearchParameters& p) {
    json body = json::object();
    if (!p.collections.empty()) body["collections"] = p.collections;
    if (p.bbox) body["bbox"] = *p.bbox;
    if (!p.datetime.empty()) body["datetime"] = p.datetime;
    if (p.limit) body["limit"] = *p.limit;
    // Bytes that are not valid UTF-8 are replaced; by default dump() would throw on them.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The more complete forms are tried first. On a base with the path "/a/b?x=1", "/c" gives "/c",
// "c" gives "/a/c" and "?y=2" gives "/a/b?y=2".
std::string ResolveHref(const std::string& base, const std::string& href) {
    if (HasScheme(href)) return href;
    // Keeps the base's scheme with its colon and takes the host from the href.
    if (href.rfind("//", 0) == 0) return base.substr(0, base.find("://") + 1) + href;
    if (!href.empty() && href[0] == '/') return Origin(base) + href;
    // Relative to the folder of the base's path, without its query.
    std::string folder = base.substr(0, base.find_first_of("?#"));
    const std::size_t origin = Origin(folder).size();
    const std::size_t slash = folder.rfind('/');
    // A base without a path has its last slash inside "://", before the end of the origin; cutting
    // there would lose the host, so a slash is added instead.
    folder = slash == std::string::npos || slash < origin ? folder + "/" : folder.substr(0, slash + 1);
    if (!href.empty() && href[0] == '?') return base.substr(0, base.find_first_of("?#")) + href;
    std::string rest = href;
    while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
    return folder + rest;
}

std::optional<SearchRequest> NextRequest(const std::string& page, const SearchRequest& previous,
                                         const std::string& lastPostBody) {
    const json document = ParseObject(page, "The answer");
    const auto links = document.find("links");
    if (links == document.end() || !links->is_array()) return std::nullopt;
    for (const json& link : *links) {
        // Compared as JSON values, so a `rel` that is missing or not a string is merely unequal
        // and does not throw.
        if (!link.is_object() || link.value("rel", json()) != "next") continue;
        const auto href = link.find("href");
        if (href == link.end() || !href->is_string() || href->get<std::string>().empty()) {
            // No next link is the normal end, but a broken one is an error: otherwise a search cut
            // short would look complete.
            throw StepError("The next link has no href");
        }
        SearchRequest next;
        next.url = ResolveHref(previous.url, href->get<std::string>());
        next.method = link.contains("method") && link["method"].is_string() ? link["method"].get<std::string>()
                                                                             : std::string("GET");
        // Upper case makes "post" and "POST" the same for the tests below.
        for (char& c : next.method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A body given in a GET link is not looked at.
        if (next.method == "GET") return next;
        if (next.method != "POST") throw StepError("The next link asks for the method " + next.method);
        const auto body = link.find("body");
        if (body != link.end() && !body->is_object()) throw StepError("The next link's body is not a JSON object");
        const bool merge = link.contains("merge") && link["merge"].is_boolean() && link["merge"].get<bool>();
        json sent;
        if (body == link.end()) {
            // No body of its own: the same body again, at the new address.
            sent = lastPostBody.empty() ? json::object() : ParseObject(lastPostBody, "The previous body");
        } else if (merge) {
            sent = lastPostBody.empty() ? json::object() : ParseObject(lastPostBody, "The previous body");
            // A JSON merge patch: members of the link's body replace those of the same name, a
            // null removes one, and the rest stay. {"limit": 10} patched with {"token": "x"} keeps
            // the limit and gains the token.
            sent.merge_patch(*body);
        } else {
            // Without `merge` the link's body stands alone, and nothing of the earlier search is
            // added to it.
            sent = *body;
        }
        next.body = sent.dump(-1, ' ', false, json::error_handler_t::replace);
        return next;
    }
    return std::nullopt;
}

SearchResult SearchAllPages(const std::string& apiUrl, const SearchParameters& parameters, std::size_t maxItems,
                            const SearchFetch& fetch, const SearchProgress& progress) {
    // Holds the items of all pages in memory; the text is built only at the end.
    json features = json::array();
    SearchRequest request{"POST", SearchUrl(apiUrl), SearchBody(parameters)};
    std::string lastPostBody = request.body;
    std::optional<std::string> stacVersion;
    SearchResult result;
    for (;;) {
        const std::size_t pageNumber = result.pages + 1;
        // Built before the fetch, while `request` still is the one being sent, and used by each
        // error of this page.
        const std::string where = "Page " + std::to_string(pageNumber) + " of the search (" + request.method + " " +
                                  request.url + ")";
        SearchAnswer answer;
        try {
            answer = fetch(request);
        } catch (const std::exception& e) {
            throw StepError(where + " failed: " + e.what());
        }
        // Anything outside 2xx ends the search, including a redirect that `fetch` hands back.
        if (answer.status < 200 || answer.status > 299) {
            throw StepError(where + " answered HTTP " + std::to_string(answer.status));
        }
        json page = json::parse(answer.body, nullptr, false);
        // The order matters: value() throws on anything but an object, and the [] on `features`
        // would add the member if it were missing.
        const bool collection = !page.is_discarded() && page.is_object() &&
                                page.value("type", json()) == "FeatureCollection" && page.contains("features") &&
                                page["features"].is_array();
        if (!collection) throw StepError(where + " is not a GeoJSON FeatureCollection");
        ++result.pages;
        // The first page that states a version decides; later ones are not compared.
        if (!stacVersion && page.contains("stac_version") && page["stac_version"].is_string()) {
            stacVersion = page["stac_version"].get<std::string>();
        }
        const json& pageItems = page["features"];
        for (const json& item : pageItems) {
            // A `maxItems` of 0 means no limit. With 25 and pages of 10, the third page gives only
            // its first five.
            if (maxItems != 0 && features.size() >= maxItems) break;
            features.push_back(item);
        }
        if (progress) progress(result.pages, features.size());
        // An empty page ends the search even if it has a next link, which could otherwise lead on
        // without end. Once the limit is reached, the next link is not read at all.
        if (pageItems.empty() || (maxItems != 0 && features.size() >= maxItems)) break;
        std::optional<SearchRequest> next;
        try {
            next = NextRequest(answer.body, request, lastPostBody);
        } catch (const StepError& e) {
            throw StepError(where + ": " + e.what());
        }
        if (!next) break;
        if (*next == request) break;  // a next link to itself would never end
        request = *next;
        // Kept across GET pages, so that a later POST link without a body, or with one to merge,
        // still finds the last one posted.
        if (request.method == "POST") lastPostBody = request.body;
    }
    json out = json::object();
    out["type"] = "FeatureCollection";
    if (stacVersion) out["stac_version"] = *stacVersion;
    // Must be read before the move below, which leaves `features` without its items.
    result.items = features.size();
    out["features"] = std::move(features);
    result.collection = out.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    return result;
}

} // namespace sg::stac
