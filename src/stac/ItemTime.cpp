#include "stac/ItemTime.h"

#include <cstdint>
#include <cstdio>

namespace sg::stac {
namespace {

// Reads `count` digits at `at` into `value`.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

} // namespace

std::string AcquiredText(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day)) {
        return {};
    }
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
                if (next < text.size() && text[next] == ':') ++next;
                if (!Digits(text, next, 2, minutes)) return {};
                if (hours > 23 || minutes > 59) return {};
                offsetMinutes = (hours * 60 + minutes) * (zone == '-' ? -1 : 1);
            }
            // Anything after the zone is not read.
        }
    }
    // Local time minus its offset is UTC.
    std::int64_t minutes = DaysFromCivil(year, month, day) * 1440 + hour * 60 + minute - offsetMinutes;
    std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    minutes -= days * 1440;
    std::int64_t utcYear = 0;
    int utcMonth = 0, utcDay = 0;
    CivilFromDays(days, utcYear, utcMonth, utcDay);
    if (utcYear < 0 || utcYear > 9999) return {};
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(utcYear), utcMonth, utcDay,
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60), second);
    return out;
}

} // namespace sg::stac
