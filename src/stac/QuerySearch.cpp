/*
 * Turns the text of a query file into the bounding box and date interval of a STAC search. The
 * text is cut into numbered lines once, and each key is then looked up in that list, so the keys
 * may stand in any order and other lines are ignored. Coordinates are read first, then the dates,
 * and the first problem ends the reading with a StepError, so a half-filled result is not
 * returned. Lines and values are views into the caller's text; only the result owns its strings.
 */
#include "stac/QuerySearch.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "state/StepError.h"

namespace sg::stac {
namespace {

struct Line {
    int number = 0;
    std::string_view text;
};

// Blank lines are kept so that the numbers match those an editor shows. An empty text gives one
// empty line, and a break at the very end gives a last empty line.
std::vector<Line> LinesOf(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back({number++, text.substr(start, end - start)});
        if (end == text.size()) break;
        // CR LF counts as one break; taken as two, it would double the line numbers of a Windows
        // file.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Keeps the whole line beside its value, so that an error can quote it with its number.
struct Found {
    Line line;
    std::string_view value;
};

// The line "KEY = value" (blanks around the key and the "=" allowed).
std::optional<Found> FindKey(const std::vector<Line>& lines, std::string_view key) {
    // The first line that fits wins; a later one with the same key is not looked at.
    for (const Line& line : lines) {
        const std::string_view text = Trimmed(line.text);
        if (text.substr(0, key.size()) != key) continue;
        const std::string_view rest = Trimmed(text.substr(key.size()));
        // Passes over longer keys that merely begin with this one: after the key, only blanks may
        // come before the "=".
        if (rest.empty() || rest.front() != '=') continue;
        return Found{line, Trimmed(rest.substr(1))};
    }
    return std::nullopt;
}

[[noreturn]] void Unreadable(const Found& found, const char* what) {
    throw StepError("Line " + std::to_string(found.line.number) + " of the query file, \"" +
                    std::string(Trimmed(found.line.text)) + "\", does not give " + what);
}

Found Required(const std::vector<Line>& lines, std::string_view key) {
    std::optional<Found> found = FindKey(lines, key);
    if (!found) throw StepError("The query file has no " + std::string(key) + " line");
    return *found;
}

double Coordinate(const std::vector<Line>& lines, std::string_view key, double limit, const char* what) {
    const Found found = Required(lines, key);
    const std::string_view v = found.value;
    double value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value must be a number, so "45.5N" is refused. from_chars also reads "inf" and
    // "nan", and a NaN would slip through the limit test because comparing it gives false.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value) ||
        std::fabs(value) > limit) {
        Unreadable(found, what);
    }
    return value;
}

std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// `month` must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// "1999-7-1T00:00:00Z" as "1999-07-01T00:00:00Z".
std::string Date(const std::vector<Line>& lines, std::string_view key) {
    const Found found = Required(lines, key);
    const std::string_view v = found.value;
    const std::size_t t = v.find('T');
    const std::string_view date = v.substr(0, t);
    const std::size_t dash1 = date.find('-');
    // Without a first dash this becomes npos too, so the next test covers both dashes.
    const std::size_t dash2 = dash1 == std::string_view::npos ? dash1 : date.find('-', dash1 + 1);
    if (t == std::string_view::npos || dash2 == std::string_view::npos) Unreadable(found, "a date");
    const std::optional<int> year = Whole(date.substr(0, dash1));
    const std::optional<int> month = Whole(date.substr(dash1 + 1, dash2 - dash1 - 1));
    const std::optional<int> day = Whole(date.substr(dash2 + 1));
    // The order matters: DaysIn is reached only once the month is known to be in range.
    if (!year || !month || !day || *year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysIn(*year, *month)) {
        Unreadable(found, "a date");
    }
    // The time of day: HH:MM:SS followed by Z.
    const std::string_view time = v.substr(t + 1);
    int h = 0, m = 0, s = 0;
    char zone = 0;
    char tail = 0;
    const std::string timeText(time);
    // Exactly four fields must be read: a fifth means text after the zone. The length test refuses
    // one-digit fields such as "0:00:00Z".
    if (std::sscanf(timeText.c_str(), "%2d:%2d:%2d%c%c", &h, &m, &s, &zone, &tail) != 4 || zone != 'Z' ||
        time.size() != 9 || h > 23 || m > 59 || s > 59 || h < 0 || m < 0 || s < 0) {
        Unreadable(found, "a date");
    }
    char text[64];
    // The fixed width with leading zeros is what lets ReadQuerySearch compare two dates as plain
    // text.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", *year, *month, *day, h, m, s);
    return text;
}

} // namespace

QueryBoxAndDates ReadQuerySearch(std::string_view fileText) {
    const std::vector<Line> lines = LinesOf(fileText);
    QueryBoxAndDates result;
    const double north = Coordinate(lines, "NORTH_LATITUDE", 90, "a latitude");
    const double south = Coordinate(lines, "SOUTH_LATITUDE", 90, "a latitude");
    const double west = Coordinate(lines, "WEST_LONGITUDE", 180, "a longitude");
    const double east = Coordinate(lines, "EAST_LONGITUDE", 180, "a longitude");
    // Only the latitudes are ordered; west may exceed east, as in a box across the 180th meridian.
    if (south > north) {
        throw StepError("The query file's south latitude " + std::to_string(south) + " lies north of its north latitude " +
                        std::to_string(north));
    }
    result.bbox = {west, south, east, north};
    const std::string start = Date(lines, "START_DATE");
    const std::string stop = Date(lines, "STOP_DATE");
    if (stop < start) throw StepError("The query file's STOP_DATE " + stop + " lies before its START_DATE " + start);
    result.datetime = start + "/" + stop;
    return result;
}

} // namespace sg::stac
