/*
 * Reads a date-time text strictly from left to right at fixed positions, then moves it to UTC with
 * calendar arithmetic. The date must be ten characters; the clock, seconds, fraction and offset
 * that may follow are each taken only when the text goes on. A part that does not read ends the
 * work with an empty string, so a caller gets a full time or nothing.
 */
#include "stac/ItemTime.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace sg::stac {
namespace {

// Reads `count` digits at `at` into `value`.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    // Lets callers pass positions beyond the end: a short text fails here before a character is
    // read.
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The month must already be 1 to 12. Leap years are counted: 2000 and 2 give 29, 1900 and 2 give
// 28.
int DaysInMonth(int year, int month) {
    using namespace std::chrono;
    return static_cast<int>(unsigned{(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / last).day()});
}

} // namespace

std::string AcquiredText(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day)) {
        return {};
    }
    // The month is tested first because DaysInMonth relies on it.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
    std::size_t at = 10;
    int offsetMinutes = 0;
    if (at < text.size()) {
        const char t = text[at];
        if (t != 'T' && t != 't' && t != ' ') return {};
        if (!Digits(text, at + 1, 2, hour) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !Digits(text, at + 4, 2, minute)) {
            return {};
        }
        at += 6;
        if (at < text.size() && text[at] == ':') {
            if (!Digits(text, at + 1, 2, second)) return {};
            at += 3;
            if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
                ++at;
                const std::size_t first = at;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
                // A point or comma needs at least one digit after it. The fraction is cut, not
                // rounded, so 33.9 stays 33.
                if (at == first) return {};
            }
        }
        if (hour > 23 || minute > 59 || second > 60) return {};
        if (second == 60) second = 59;  // a leap second stays in its minute
        if (at < text.size()) {
            const char zone = text[at];
            // "Z" is UTC already.
            if (zone == '+' || zone == '-') {
                int hours = 0, minutes = 0;
                if (!Digits(text, at + 1, 2, hours)) return {};
                std::size_t next = at + 3;
                // The colon is optional: "-05:00" and "-0500" read alike.
                if (next < text.size() && text[next] == ':') ++next;
                if (!Digits(text, next, 2, minutes)) return {};
                if (hours > 23 || minutes > 59) return {};
                // Signed as written: "-05:00" gives -300, and subtracting it below adds five
                // hours.
                offsetMinutes = (hours * 60 + minutes) * (zone == '-' ? -1 : 1);
            }
            // Anything after the zone is not read.
        }
    }
    // Local time minus its offset is UTC.
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    const sys_time<std::chrono::minutes> utc =
        date + hours{hour} + std::chrono::minutes{minute} - std::chrono::minutes{offsetMinutes};
    // Rounds down to the day even before 1970, so the minutes left over are 0 to 1439.
    const sys_days utcDate = floor<days>(utc);
    const year_month_day civil{utcDate};
    std::int64_t minutes = duration_cast<std::chrono::minutes>(utc - utcDate).count();
    const int utcYear = static_cast<int>(civil.year());
    const int utcMonth = static_cast<int>(unsigned{civil.month()});
    const int utcDay = static_cast<int>(unsigned{civil.day()});
    // An offset can push the year out of range: 9999-12-31T23:00-05:00 would land in the year
    // 10000, which four digits cannot write.
    if (utcYear < 0 || utcYear > 9999) return {};
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(utcYear), utcMonth, utcDay,
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60), second);
    return out;
}

} // namespace sg::stac
