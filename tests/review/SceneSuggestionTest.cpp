// SLC-off, the usable share and the suggested scene of each period.
#include <gtest/gtest.h>

#include <optional>

#include "review/SceneSuggestion.h"

namespace {

using namespace sg::review;

// An empty platform is judged by date alone, as Landsat 7 is. The answer is empty when there is no
// time or the platform is another one; "landsat-70" shows that a matching prefix isn't enough.
TEST(SlcOff, LandsatSevenFromTheLastDayOfMay2003) {
    const struct {
        const char* platform;
        const char* acquired;
        const char* expected;
    } cases[] = {
        {"", "2003-05-30T23:59:59", "no"},        {"", "2003-05-31T00:00:00", "yes"},
        {"", "2012-01-01T10:00:00", "yes"},       {"", "1999-07-04T10:00:00", "no"},
        {"", "", ""},                             {"landsat-7", "2003-06-01T10:00:00", "yes"},
        {"LANDSAT_7", "2001-06-01T10:00:00", "no"}, {"Landsat 7", "2005-06-01T10:00:00", "yes"},
        {"landsat-8", "2015-06-01T10:00:00", ""}, {"LANDSAT_5", "2000-06-01T10:00:00", ""},
        {"sentinel-2a", "2020-06-01T10:00:00", ""}, {"landsat-7", "", ""},
        {"landsat-70", "2005-06-01T10:00:00", ""},
    };
    for (const auto& c : cases) {
        SceneRow row;
        row.platform = c.platform;
        row.acquired = c.acquired;
        EXPECT_EQ(SlcOffText(row), c.expected) << c.platform << " " << c.acquired;
    }
}

// The result is 1 - bright - gap, or no value when the image is absent or unmeasured. ImageFacts
// takes width, height, bright share and gap share in that order.
TEST(UsableShare, WhatIsNeitherBrightNorAGapAsTheListWritesThem) {
    SceneRow row;
    row.state = FileState::Present;
    EXPECT_FALSE(UsableShare(row));  // not measured
    row.facts = ImageFacts{10, 10, 0.3, 0.2};
    EXPECT_DOUBLE_EQ(*UsableShare(row), 0.5);
    row.facts = ImageFacts{10, 10, 0.1236, 0.2004};  // written 0.124 and 0.200
    EXPECT_DOUBLE_EQ(*UsableShare(row), 0.676);
    // 1 - 0.8 - 0.4 would be -0.2.
    row.facts = ImageFacts{10, 10, 0.8, 0.4};
    EXPECT_DOUBLE_EQ(*UsableShare(row), 0.0);  // never below 0
    // The facts are still set here: the file state alone is enough to withhold the share.
    row.state = FileState::Missing;
    EXPECT_FALSE(UsableShare(row));
}

// December moves to the next year only in the season: 2003-12-31 is in month 2003-12 and year
// 2003, but in season 2004-DJF. A month of 13 gives no period at all, not even the year, though
// its year could be read.
TEST(SuggestPeriod, MonthsSeasonsWithDecemberInTheNextWinterAndYears) {
    const struct {
        const char* acquired;
        const char* month;
        const char* season;
        const char* year;
    } cases[] = {
        {"2003-12-31T23:00:00", "2003-12", "2004-DJF", "2003"}, {"2004-01-02T10:00:00", "2004-01", "2004-DJF", "2004"},
        {"2004-02-29T10:00:00", "2004-02", "2004-DJF", "2004"}, {"2004-03-01T10:00:00", "2004-03", "2004-MAM", "2004"},
        {"2004-05-31T10:00:00", "2004-05", "2004-MAM", "2004"}, {"2004-06-01T10:00:00", "2004-06", "2004-JJA", "2004"},
        {"2004-08-31T10:00:00", "2004-08", "2004-JJA", "2004"}, {"2004-09-01T10:00:00", "2004-09", "2004-SON", "2004"},
        {"2004-11-30T10:00:00", "2004-11", "2004-SON", "2004"}, {"", "", "", ""},
        {"2004-13-01T10:00:00", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PeriodOf(c.acquired, SuggestPeriod::Month), c.month) << c.acquired;
        EXPECT_EQ(PeriodOf(c.acquired, SuggestPeriod::Season), c.season) << c.acquired;
        EXPECT_EQ(PeriodOf(c.acquired, SuggestPeriod::Year), c.year) << c.acquired;
    }
    EXPECT_EQ(SuggestPeriodFromText("season"), SuggestPeriod::Season);
    // An unknown word gives no value rather than a default period.
    EXPECT_FALSE(SuggestPeriodFromText("week"));
    EXPECT_EQ(SuggestPeriodText(SuggestPeriod::Year), "year");
}

// One scene per line of the table; each period's expected suggestions.
TEST(SuggestedScenes, TheMostUsablePresentSceneNotRejectedOfEachPeriod) {
    struct Row {
        const char* acquired;
        double bright;  // < 0: missing
        // Not used when bright is negative, since such a row gets no facts.
        double gap;
        Mark mark;
    };
    const Row rows[] = {
        /* 1 */ {"2003-12-05T10:00:00", 0.10, 0.20, Mark::None},    // Dec 2003, winter 2004
        /* 2 */ {"2003-12-20T10:00:00", 0.05, 0.10, Mark::None},    // best of Dec 2003
        /* 3 */ {"2004-01-10T10:00:00", 0.30, 0.00, Mark::None},    // Jan 2004, winter 2004
        /* 4 */ {"2004-01-20T10:00:00", 0.00, 0.00, Mark::Reject},  // best of all, but rejected
        /* 5 */ {"2004-01-25T10:00:00", -1, 0, Mark::Keep},         // missing
        /* 6 */ {"2004-04-02T10:00:00", 0.20, 0.10, Mark::None},    // April: a tie with 7 ...
        /* 7 */ {"2004-04-01T10:00:00", 0.10, 0.20, Mark::Keep},    // ... acquired earlier, so 7
        /* 8 */ {"", 0.00, 0.00, Mark::None},                       // no time: no period
        /* 9 */ {"2004-07-01T10:00:00", 0.9, 0.3, Mark::None},      // usable 0, still the only one
        /* 10 */ {"2005-02-01T10:00:00", 0.5, 0.0, Mark::None},
    };
    SceneCatalogue catalogue;
    for (const Row& r : rows) {
        SceneRow row;
        // Taken before the row is added, so indices run from 1 and agree with the numbers in the
        // table and in the expected sets.
        row.index = static_cast<int>(catalogue.rows.size()) + 1;
        row.acquired = r.acquired;
        row.mark = r.mark;
        // A row skipped here keeps its default state and has no facts, which is how scene 5 drops
        // out despite its Keep mark.
        if (r.bright >= 0) {
            row.state = FileState::Present;
            row.facts = ImageFacts{100, 100, r.bright, r.gap};
        }
        catalogue.rows.push_back(row);
    }
    // December goes to 2 with 0.85 over 0.70. January goes to 3, since 4 is rejected and 5 is
    // missing. In April 6 and 7 both reach 0.70 and the earlier time decides, not the lower index
    // or the Keep mark.
    EXPECT_EQ(SuggestedScenes(catalogue, SuggestPeriod::Month), (std::set<int>{2, 3, 7, 9, 10}));
    // Winter 2004 joins December 2003 and January 2004, so 2 with 0.85 beats both 1 and 3 at 0.70.
    // Scene 10, in February 2005, belongs to the next winter and stands alone.
    EXPECT_EQ(SuggestedScenes(catalogue, SuggestPeriod::Season), (std::set<int>{2, 7, 9, 10}));
    // In 2004, 3 and 7 tie at 0.700: 3 was acquired earlier.
    EXPECT_EQ(SuggestedScenes(catalogue, SuggestPeriod::Year), (std::set<int>{2, 3, 10}));
    EXPECT_EQ(SuggestedScenes(SceneCatalogue{}, SuggestPeriod::Month), std::set<int>{});
}

// A search box over three footprints: each path and row gets its own
// suggestion of each period; scenes without path and row compete among each other.
TEST(SuggestedScenes, OnePerFootprintWherePathAndRowAreKnown) {
    struct Row {
        // A footprint needs both numbers: scene 6 has path 44 but no row, and competes with scene
        // 7, not with the scenes of path 44.
        std::optional<int> path, row;
        const char* acquired;
        double bright;
    };
    const Row rows[] = {
        /* 1 */ {44, 34, "2004-01-05T10:00:00", 0.30},
        /* 2 */ {44, 34, "2004-01-21T10:00:00", 0.10},  // best of 044/034 in January
        /* 3 */ {44, 35, "2004-01-05T10:01:00", 0.50},  // the only one of 044/035
        /* 4 */ {45, 34, "2004-01-12T10:00:00", 0.40},
        /* 5 */ {45, 34, "2004-01-28T10:00:00", 0.20},  // best of 045/034
        /* 6 */ {44, std::nullopt, "2004-01-06T10:00:00", 0.60},  // no row: with the others that have none
        /* 7 */ {std::nullopt, std::nullopt, "2004-01-07T10:00:00", 0.70},
        /* 8 */ {44, 34, "2004-02-02T10:00:00", 0.90},  // February's own
    };
    SceneCatalogue catalogue;
    for (const Row& r : rows) {
        SceneRow row;
        row.index = static_cast<int>(catalogue.rows.size()) + 1;
        row.wrsPath = r.path;
        row.wrsRow = r.row;
        row.acquired = r.acquired;
        row.state = FileState::Present;
        // With no gap the usable share is simply 1 - bright, so the least bright scene of a group
        // wins.
        row.facts = ImageFacts{100, 100, r.bright, 0.0};
        catalogue.rows.push_back(row);
    }
    // Scene 3 is kept at only 0.50 because nothing else covers 044/035. Of the two without a full
    // footprint, 6 with 0.40 beats 7 with 0.30.
    EXPECT_EQ(SuggestedScenes(catalogue, SuggestPeriod::Month), (std::set<int>{2, 3, 5, 6, 8}));
    // Over the whole year scene 8, with 0.10, meets scene 2 of the same footprint, with 0.90, and
    // drops out.
    EXPECT_EQ(SuggestedScenes(catalogue, SuggestPeriod::Year), (std::set<int>{2, 3, 5, 6}));
}

} // namespace
