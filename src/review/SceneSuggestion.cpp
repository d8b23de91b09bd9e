/*
 * Rates measured scenes by the share of their image that is neither bright nor a gap, and picks
 * the best one for each calendar period. Shares are compared as whole thousandths, so that ties
 * are exact and agree with the figures shown. The picking makes one pass over the rows, keeping
 * the best row so far under a key of footprint and period, and changes nothing in the catalogue.
 */
#include "review/SceneSuggestion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace sg::review {
namespace {

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A share as the list writes it, in thousandths.
long Thousandths(double share) { return std::lround(share * 1000.0); }

// Each share is rounded before subtracting: 0.1234 bright and 0.2006 gap give 1000 - 123 - 201 =
// 676. The floor of 0 covers shares that together exceed 1.
std::optional<long> UsableThousandths(const SceneRow& row) {
    if (row.state != FileState::Present || !row.facts) return std::nullopt;
    return std::max(0L, 1000 - Thousandths(row.facts->brightShare) - Thousandths(row.facts->gapShare));
}

} // namespace

// Compares only letters and digits, in lower case, so separators do not matter; any further letter
// or digit, as in "landsat-70", makes it another platform.
bool IsLandsat7(std::string_view platform) {
    if (platform.empty()) return true;
    std::string letters;
    for (const char c : platform) {
        if (std::isalnum(static_cast<unsigned char>(c))) letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters == "landsat7";
}

std::string_view SlcOffText(const SceneRow& row) {
    if (row.acquired.size() < kSlcOffSince.size() || !IsLandsat7(row.platform)) return "";
    // Year-first dates with fixed widths sort as text in time order. Only the first ten characters
    // count, so "2003-05-31T00:00:00" equals the limit and gives "yes".
    return std::string_view(row.acquired).substr(0, kSlcOffSince.size()) >= kSlcOffSince ? "yes" : "no";
}

std::optional<double> UsableShare(const SceneRow& row) {
    const std::optional<long> usable = UsableThousandths(row);
    if (!usable) return std::nullopt;
    return static_cast<double>(*usable) / 1000.0;
}

std::optional<SuggestPeriod> SuggestPeriodFromText(std::string_view text) {
    if (text == "month") return SuggestPeriod::Month;
    if (text == "season") return SuggestPeriod::Season;
    if (text == "year") return SuggestPeriod::Year;
    return std::nullopt;
}

std::string_view SuggestPeriodText(SuggestPeriod period) {
    switch (period) {
    case SuggestPeriod::Season: return "season";
    case SuggestPeriod::Year: return "year";
    case SuggestPeriod::Month: break;
    }
    return "month";
}

// Checks only the year and month part; day and time are not looked at.
std::string PeriodOf(std::string_view acquired, SuggestPeriod period) {
    if (acquired.size() < 7 || acquired[4] != '-' || !IsDigits(acquired.substr(0, 4)) ||
        !IsDigits(acquired.substr(5, 2))) {
        return {};
    }
    // Both parts are known to be plain digits here, so stoi cannot throw.
    const int year = std::stoi(std::string(acquired.substr(0, 4)));
    const int month = std::stoi(std::string(acquired.substr(5, 2)));
    if (month < 1 || month > 12) return {};
    switch (period) {
    case SuggestPeriod::Month: return std::string(acquired.substr(0, 7));
    case SuggestPeriod::Year: return std::string(acquired.substr(0, 4));
    case SuggestPeriod::Season: break;
    }
    static constexpr const char* kSeasons[] = {"DJF", "MAM", "JJA", "SON"};
    // December 2003 gives 2004, and 12 % 12 / 3 = 0 picks DJF, as January and February do; March
    // gives 3 / 3 = 1, MAM.
    const int winterYear = month == 12 ? year + 1 : year;
    return std::to_string(winterYear) + "-" + kSeasons[(month % 12) / 3];
}

std::set<int> SuggestedScenes(const SceneCatalogue& catalogue, SuggestPeriod period) {
    std::map<std::string, const SceneRow*> best;
    for (const SceneRow& row : catalogue.rows) {
        if (row.mark == Mark::Reject) continue;
        const std::optional<long> usable = UsableThousandths(row);
        const std::string when = PeriodOf(row.acquired, period);
        if (!usable || when.empty()) continue;
        // Scenes of one footprint compete with each other only.
        const std::string key =
            row.wrsPath && row.wrsRow ? WrsText(row.wrsPath) + "/" + WrsText(row.wrsRow) + " " + when : when;
        // Path 64, row 12 in June 2003 has the key "064/012 2003-06"; without both numbers it is
        // "2003-06". A new key starts as a null pointer, and assigning through the reference
        // updates the map entry.
        const SceneRow*& chosen = best[key];
        if (!chosen) {
            chosen = &row;
            continue;
        }
        // Has a value, since only rows that passed the check above are ever stored.
        const long other = *UsableThousandths(*chosen);
        if (*usable > other || (*usable == other && (row.acquired < chosen->acquired ||
                                                     (row.acquired == chosen->acquired && row.index < chosen->index)))) {
            chosen = &row;
        }
    }
    std::set<int> indexes;
    // The set puts the indexes in ascending order, whatever the order of the keys.
    for (const auto& [key, row] : best) indexes.insert(row->index);
    return indexes;
}

} // namespace sg::review
