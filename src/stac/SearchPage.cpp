/*
 * Fetches a search page and turns its body into JSON, with each failure reported as a StepError
 * that names the page. FetchPage checks for a stop first, then the HTTP status, and only then
 * hands the body to ParsePage, so an error page is reported by its status.
 */
#include "stac/SearchPage.h"

#include <string>

#include "stac/JsonBytes.h"
#include "stac/StacItems.h"
#include "state/StepError.h"

namespace sg::stac {
namespace {

using json = nlohmann::ordered_json;

class TooDeep : public std::exception {};

json ParseBounded(std::string_view text) {
    const json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
        // The outermost value opens at depth 0, so exactly kMaxJsonDepth nested levels pass. The
        // next one throws as it opens, before its content is read.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            throw TooDeep();
        }
        return true;
    };
    // A number beyond a double's range reads as null rather than failing the page.
    JsonBytes bytes(text);
    return json::parse(bytes.begin(), JsonBytes::end(), bound, true);
}

} // namespace

json ParsePage(std::string_view text) {
    try {
        return ParseBounded(text);
    } catch (const TooDeep&) {
        throw StepError("nests its JSON deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const json::exception& e) {
        throw StepError(std::string("is not JSON: ") + e.what());
    }
}

json FetchPage(const SearchFetch& fetch, const SearchRequest& request, const std::string& where,
               const std::function<void()>& stopped) {
    SearchAnswer answer;
    try {
        answer = fetch(request);
    } catch (const std::exception& e) {
        // Asked before the error is reported, so a fetch broken off by a cancel ends as a cancel,
        // not as a failure.
        if (stopped) stopped();
        throw StepError(where + " failed: " + e.what());
    }
    if (stopped) stopped();
    if (answer.status < 200 || answer.status > 299) {
        throw StepError(where + " answered HTTP " + std::to_string(answer.status));
    }
    try {
        return ParsePage(answer.body);
    } catch (const StepError& e) {
        throw StepError(where + " " + e.what());
    }
}

} // namespace sg::stac
