/*
 * Decides how long to wait before asking a busy server again. A Retry-After value is trimmed, then
 * read as plain seconds or as an HTTP date split into words, and either way is held between 0 and
 * the cap. When it reads as neither, the caller gets nullopt and can take the wait from
 * BackoffSeconds instead. Nothing here reads the clock: the current time is passed in.
 */
#include "stac/RetryRules.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

namespace sg::stac {

namespace {

// Reads what the locale of the process does not change: English month names.
int MonthNumber(std::string_view name) {
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m) {
        if (name == kMonths[m]) return m + 1;
    }
    return 0;
}

// The limit of four digits fits a year and keeps the sum far from overflowing an int.
std::optional<int> Number(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A run of separators counts as one, so the two blanks in "Nov  6" give no empty word. The views
// point into the given text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(separators, i);
        if (start == std::string_view::npos) break;
        const std::size_t end = text.find_first_of(separators, start);
        words.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        i = end == std::string_view::npos ? text.size() : end;
    }
    return words;
}

// "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT" or
// "Sun Nov  6 08:49:37 1994", as seconds since 1970.
std::optional<std::int64_t> HttpDateSeconds(std::string_view text) {
    // Splitting at the hyphen too gives "06-Nov-94" the same six words as "06 Nov 1994"; the count
    // of words then tells the forms apart.
    const std::vector<std::string_view> w = Words(text, " ,-");
    std::optional<int> day, year;
    int month = 0;
    std::string_view clock;
    if (w.size() == 6 && w[5] == "GMT") {  // weekday day month year time GMT
        day = Number(w[1]);
        month = MonthNumber(w[2]);
        year = Number(w[3]);
        clock = w[4];
        // Two-digit years turn at 70: 94 is 1994, 69 is 2069.
        if (year && w[3].size() == 2) *year += *year < 70 ? 2000 : 1900;
    } else if (w.size() == 5) {  // weekday month day time year
        month = MonthNumber(w[1]);
        day = Number(w[2]);
        clock = w[3];
        year = Number(w[4]);
    } else {
        return std::nullopt;
    }
    const std::vector<std::string_view> hms = Words(clock, ":");
    if (!day || !year || month == 0 || hms.size() != 3 || *day < 1 || *day > 31) return std::nullopt;
    const std::optional<int> h = Number(hms[0]), m = Number(hms[1]), s = Number(hms[2]);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60) return std::nullopt;
    const std::chrono::sys_days date{std::chrono::year{*year} / std::chrono::month{static_cast<unsigned>(month)} /
                                     std::chrono::day{static_cast<unsigned>(*day)}};
    // For 06 Nov 1994 08:49:37 this is 9075 days, 784080000 seconds, plus 31777, so 784111777.
    return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count() + *h * 3600 + *m * 60 +
           *s;
}

} // namespace

bool IsBusyStatus(long status) { return status == 429 || status == 503; }

std::optional<int> RetryAfterSeconds(std::string_view value, std::int64_t now) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                              value.back() == '\n')) {
        value.remove_suffix(1);
    }
    // Must come before the digit test, which an empty value would pass, leaving stoi nothing to
    // convert.
    if (value.empty()) return std::nullopt;
    if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Nine digits fit an int; with more, stoi could throw, so the cap is given without
        // converting.
        if (value.size() > 9) return kMaxRetryAfterSeconds;
        return std::min(std::stoi(std::string(value)), kMaxRetryAfterSeconds);
    }
    const std::optional<std::int64_t> at = HttpDateSeconds(value);
    if (!at) return std::nullopt;
    // Clamped while still 64 bits wide, so a date far ahead cannot overflow the int.
    return static_cast<int>(std::clamp<std::int64_t>(*at - now, 0, kMaxRetryAfterSeconds));
}

int BackoffSeconds(int answer) {
    constexpr int kWaits = static_cast<int>(std::size(retry::kBusyBackoffSeconds));
    if (answer < 1) answer = 1;
    // The first answer takes the first entry; answers beyond the table keep its last one.
    return retry::kBusyBackoffSeconds[std::min(answer, kWaits) - 1];
}

} // namespace sg::stac
