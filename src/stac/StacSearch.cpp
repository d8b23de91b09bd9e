/*
 * Reads a typed search box, resolves links against the page they came from, and turns a page's
 * "next" link into the request that follows it. NextRequest parses the page text,
 * NextRequestOfPage takes a page already parsed, and both end in NextRequestOf, which sends the
 * link's href through ResolveHref. No state is kept between calls: the caller passes in the
 * previous request, for its address, and the last POST body, for links that build on it. Unusable
 * pages and links end in StepError.
 */
#include "stac/StacSearch.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "stac/SearchPage.h"
#include "state/StepError.h"

namespace sg::stac {
namespace {

using json = nlohmann::ordered_json;

json ParseObject(const std::string& text, const std::string& what) {
    // With exceptions off, bad syntax comes back as a discarded value, so broken JSON and JSON of
    // another kind end in the same StepError.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw StepError(what + " is not a JSON object");
    return document;
}

// Scheme and authority of an absolute address ("http://host:8080"), or empty.
std::string Origin(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

// A colon counts only when letters, digits, "+", "-" or "." alone stand before it and the first is
// a letter: "items/a:b" stops at the slash and stays relative.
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
        // The first three numbers need a comma after them and the fourth must have none: "1,2,3"
        // fails at i = 2, "1,2,3,4,5" at i = 3.
        if ((comma == std::string::npos) != (i == 3)) return std::nullopt;
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::size_t used = 0;
        try {
            box[i] = std::stod(part, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        while (used < part.size() && part[used] == ' ') ++used;
        // stod stops quietly at the first character it can't use, so "10x" is caught by the count;
        // it also accepts "nan" and "inf", which the range test below would not catch for nan.
        if (used != part.size() || !std::isfinite(box[i])) return std::nullopt;
        const double limit = i % 2 == 0 ? 180 : 90;
        if (std::fabs(box[i]) > limit) return std::nullopt;
        start = comma + 1;
    }
    // Only the latitudes are ordered. West may exceed east, as in "170,-10,-170,10", a box across
    // the 180th meridian.
    if (box[1] > box[3]) return std::nullopt;
    return box;
}

std::string ResolveHref(const std::string& base, const std::string& href) {
    if (HasScheme(href)) return href;
    if (href.rfind("//", 0) == 0) return base.substr(0, base.find("://") + 1) + href;
    if (!href.empty() && href[0] == '/') return Origin(base) + href;
    // Relative to the folder of the base's path, without its query.
    std::string folder = base.substr(0, base.find_first_of("?#"));
    const std::size_t origin = Origin(folder).size();
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos || slash < origin ? folder + "/" : folder.substr(0, slash + 1);
    if (!href.empty() && href[0] == '?') return base.substr(0, base.find_first_of("?#")) + href;
    std::string rest = href;
    while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
    return folder + rest;
}

namespace {

// The next request of a page already parsed.
std::optional<SearchRequest> NextRequestOf(const json& document, const SearchRequest& previous,
                                           const std::string& lastPostBody) {
    const auto links = document.find("links");
    if (links == document.end() || !links->is_array()) return std::nullopt;
    for (const json& link : *links) {
        // The json default lets a missing or non-string rel compare unequal; a string default
        // would throw on a rel of another type.
        if (!link.is_object() || link.value("rel", json()) != "next") continue;
        const auto href = link.find("href");
        if (href == link.end() || !href->is_string() || href->get<std::string>().empty()) {
            // Returning nullopt here would pass a broken link off as the last page.
            throw StepError("The next link has no href");
        }
        SearchRequest next;
        next.url = ResolveHref(previous.url, href->get<std::string>());
        next.method = link.contains("method") && link["method"].is_string() ? link["method"].get<std::string>()
                                                                             : std::string("GET");
        for (char& c : next.method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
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
            // A JSON merge patch: {"limit":10,"token":"a"} patched with {"token":"b"} keeps the
            // limit and takes the new token. A null removes its member, and arrays are replaced
            // whole.
            sent.merge_patch(*body);
        } else {
            // Without merge the link's body stands alone, so nothing of the earlier search is
            // carried over.
            sent = *body;
        }
        // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw
        // an exception that is not a StepError.
        next.body = sent.dump(-1, ' ', false, json::error_handler_t::replace);
        return next;
    }
    return std::nullopt;
}

} // namespace

std::optional<SearchRequest> NextRequestOfPage(const json& page, const SearchRequest& previous,
                                               const std::string& lastPostBody) {
    if (!page.is_object()) throw StepError("The answer is not a JSON object");
    return NextRequestOf(page, previous, lastPostBody);
}

std::optional<SearchRequest> NextRequest(const std::string& page, const SearchRequest& previous,
                                         const std::string& lastPostBody) {
    return NextRequestOf(ParseObject(page, "The answer"), previous, lastPostBody);
}

} // namespace sg::stac
