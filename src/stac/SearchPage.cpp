#include "stac/SearchPage.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "state/StepError.h"

namespace sg::stac {
namespace {

using json = nlohmann::ordered_json;

class TooDeep : public std::exception {};

json ParseBounded(std::string_view text) {
    const json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            static_cast<std::size_t>(depth) >= kMaxJsonDepth) {
            throw TooDeep();
        }
        return true;
    };
    return json::parse(text.begin(), text.end(), bound, true);
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

std::string WithoutOverflowingNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {  // a string, copied as it stands
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            while (end < text.size() && IsNumberChar(text[end])) ++end;
            const std::string number(text.substr(i, end - i));
            const double value = std::strtod(number.c_str(), nullptr);
            out += std::isfinite(value) ? number : std::string("null");
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

json ParsePage(std::string_view text) {
    try {
        try {
            return ParseBounded(text);
        } catch (const json::out_of_range& e) {
            if (e.id != 406) throw;  // a number beyond a double's range: read again without it
        }
        return ParseBounded(WithoutOverflowingNumbers(text));
    } catch (const TooDeep&) {
        throw StepError("nests its JSON deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const json::exception& e) {
        throw StepError(std::string("is not JSON: ") + e.what());
    }
}

} // namespace sg::stac
