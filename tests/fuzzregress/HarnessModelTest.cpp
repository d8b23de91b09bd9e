// The harnesses judge the product by models of the text rules; these tests
// hold the models to the documented examples, so that a wrong model cannot
// hide a fault or invent one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "harness_common.h"
#include "harness_listing_pipeline.h"
#include "harness_query_loader.h"

namespace {

using Lines = std::vector<std::string>;

// A CR ends a line and takes a directly following LF with it, while an LF on its own is ordinary
// text. The end of the last line opens no further one: "\r\r\n" is two empty lines, not three.
TEST(HarnessModel, LineReadingEndsAtCrOrCrLfAndKeepsLoneLf) {
    EXPECT_EQ(sg::fuzz::SplitLines("a\r\nb\rc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(sg::fuzz::SplitLines("a\nb\r\n"), (Lines{"a\nb"}));
    EXPECT_EQ(sg::fuzz::SplitLines("\r\r\n"), (Lines{"", ""}));
    EXPECT_TRUE(sg::fuzz::SplitLines("").empty());
}

// In "aaa" the first two letters become "a" and the search goes on behind them, leaving "aa"; a
// second look at the result would give "a". The same rule keeps the LF of an inserted CR LF from
// being replaced again.
TEST(HarnessModel, ReplaceAllIsLeftToRightAndDoesNotRescan) {
    EXPECT_EQ(sg::fuzz::Replaced("aaa", "aa", "a"), "aa");
    EXPECT_EQ(sg::fuzz::Replaced("a\nb\n", "\n", "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(sg::fuzz::Replaced("<td>x</td>", "<td>", ""), "x</td>");
}

// The date gives day, month and year without separators: 15 Jan 2000 is "150100". A one-digit day
// stays one digit. The 2006 example has a four-digit year and drops the seconds, and a fraction of
// a second is left out.
TEST(HarnessModel, ImageNamesFollowTheWorkedExamples) {
    using sg::fuzz::listing_model::ImageName;
    EXPECT_EQ(ImageName("15 Jan 2000, 10:22:33"), "150100_102233.jpg");
    EXPECT_EQ(ImageName("5 Jan 2000, 10:22:33"), "50100_102233.jpg");
    EXPECT_EQ(ImageName("15 Jan 2006, 10:22:33"), "15012006_1022.jpg");
    EXPECT_EQ(ImageName("15 Jan 2000, 10:22:33.5"), "150100_102233.jpg");
}

TEST(HarnessModel, DateCellLiesTheVersionsDistanceAfterItsMarker) {
    using sg::fuzz::listing_model::ImageNames;
    const std::vector<std::string_view> lines = {">Sample<", "<td>\xA0</td>", "<td>15 Jan 2000, 10:22:33</td>",
                                                 ">Sample<item-ftp-grey.gif", "x", "y"};
    EXPECT_EQ(*ImageNames(lines, "3.6.2"), (Lines{"150100_102233.jpg"}));
    EXPECT_FALSE(ImageNames({"Request Sample Image", "a", "b"}, "3.1.1").has_value());
}

// A comma inside quotes does not split, and text between the closing quote and the next comma is
// dropped. An empty line counts as one empty field, as does the end of a line after a comma.
TEST(HarnessModel, FieldsSplitAtCommasAndDropQuotes) {
    using sg::fuzz::query_model::Fields;
    EXPECT_EQ(Fields("NORTH_LATITUDE = 45,5\r\n"), (Lines{"NORTH_LATITUDE = 45", "5"}));
    EXPECT_EQ(Fields("  \"a, b\" rest,c\r\n\r\n"), (Lines{"a, b", "c", ""}));
    EXPECT_EQ(Fields("a,\r\n"), (Lines{"a", ""}));
}

// Digits are needed on both sides of a point and after the "e". Leading blanks, a double sign and
// the words for infinity and not-a-number are refused.
TEST(HarnessModel, PlainNumberTextShapes) {
    using sg::fuzz::query_model::IsPlainNumber;
    for (const char* good : {"55.5", "-75", "0", "0.25", "1e+15", "1.5e-05"}) EXPECT_TRUE(IsPlainNumber(good)) << good;
    for (const char* bad : {"", " 1", "1.", ".5", "Infinity", "NaN", "1e", "--1"}) EXPECT_FALSE(IsPlainNumber(bad)) << bad;
}

TEST(HarnessModel, BrokenInvariantThrowsInReplayMode) {
    sg::fuzz::ThrowOnBrokenInvariant() = true;
    EXPECT_THROW(sg::fuzz::Check(false, "x"), sg::fuzz::InvariantBroken);
    EXPECT_NO_THROW(sg::fuzz::Check(true, "x"));
}

} // namespace
