#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "query/QueryHandlers.h"
#include "QueryRig.h"

namespace {

using sg::MsgAnswer;
using sg::MsgButtons;
using sg::MsgIcon;
using sg::query::QueryBox;

// The query file as the ODL layout reads, written out line by line here.
std::string ExpectedFile(const std::string& north, const std::string& south, const std::string& west,
                         const std::string& east, const std::string& start, const std::string& stop,
                         const std::string& name) {
    // The uneven details belong to the layout: no blank after some equals signs, a leading blank
    // before CRITERIA_NAME, the mixed case of CRITERIA_Max. The comparison is byte for byte, so
    // tidying any of them here makes the tests fail.
    const std::vector<std::string> lines = {
        "GROUP = INVENTORY_SEARCH",
        "MESSAGE_ID =\"0\"",
        "DATASET_ID = (\"LANDSAT-7 LEVEL-0R WRS-SCENE V002\")",
        "GROUP = RANGE_LOC",
        "NORTH_LATITUDE = " + north,
        "SOUTH_LATITUDE = " + south,
        "WEST_LONGITUDE = " + west,
        "EAST_LONGITUDE = " + east,
        "END_GROUP = RANGE_LOC",
        "",
        "PROCESSING_LEVEL = (\"0\")",
        "SOURCE_NAME = (\"LANDSAT-7\")",
        "START_DATE = " + start + "T00:00:00Z",
        "STOP_DATE = " + stop + "T23:59:59Z",
        "GRANULE_LIMIT = 1000",
        "GUIDE_LIMIT = 40",
        "TIME_LIMIT = 45",
        "GROUP = EXTENDED_SEARCH",
        "GROUP = SPECIALIZED_CRITERIA",
        "CATEGORY_NAME = \"Cloud Amount\"",
        "VARIANT =\"QA_SCENE_CCA\"",
        " CRITERIA_NAME =\"QA_SCENE_CCA\"",
        " CRITERIA_TYPE =\"INT\"",
        "CRITERIA_MIN = 0",
        "CRITERIA_Max = 20",
        "END_GROUP = SPECIALIZED_CRITERIA",
        "",
        "END_GROUP = EXTENDED_SEARCH",
        "",
        "SEARCH_NAME = " + name,
        "END_GROUP = INVENTORY_SEARCH",
        "",
        "END",
    };
    // This has to be an EXPECT, since a failing ASSERT returns without a value and doesn't compile
    // in a function that returns a string.
    EXPECT_EQ(lines.size(), 33u);
    std::string out;
    // The last line gets its CR LF too, so the file closes with "END\r\n", and an empty entry
    // becomes a bare CR LF.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

TEST(CreateQuery, InitialTextsWriteTheWholeFileByteForByte) {
    sg::test::QueryRig rig;
    rig.UseFolder();
    sg::query::CreateQuery(rig.ctx);

    ASSERT_TRUE(rig.dir.exists("Query Name.query"));
    // The four coordinate boxes are written without a check that they hold numbers, so even their
    // start texts reach the file. The dates are year, month and day joined by hyphens: 1999, 0 and
    // 0 give 1999-0-0, with no padding.
    EXPECT_EQ(rig.dir.read("Query Name.query"),
              ExpectedFile("North Latitude", "South Latitude", "West Longitude", "East Longitude",
                           "1999-0-0", "2000-0-0", "Query Name"));
    EXPECT_TRUE(rig.window.messages.empty());
    EXPECT_EQ(rig.window.tab, 1);
    // The channels are shared through the context, so one left open here would make the next
    // handler that needs it fail.
    EXPECT_FALSE(rig.files.IsOpen(1));
    EXPECT_FALSE(rig.files.IsOpen(2));
}

TEST(CreateQuery, TypedTextsGoInAsTheyStand) {
    sg::test::QueryRig rig;
    rig.UseFolder();
    // The leading blank survives in both the file name and the SEARCH_NAME line. The decimal
    // comma, the blanks round 51 and the day 031 are passed on just as unaltered.
    rig.Set(QueryBox::QueryName, " Baikal 2");
    rig.Set(QueryBox::MonthStart, "7");
    rig.Set(QueryBox::DayStart, "1");
    // The start year isn't set and stays 1999, so both years are equal and the year check lets
    // them through.
    rig.Set(QueryBox::YearStop, "1999");
    rig.Set(QueryBox::MonthStop, "12");
    rig.Set(QueryBox::DayStop, "031");
    rig.Set(QueryBox::NLat, "55.5");
    rig.Set(QueryBox::SLat, " 51 ");
    rig.Set(QueryBox::WLon, "103,25");
    rig.Set(QueryBox::ELon, "-110");
    sg::query::CreateQuery(rig.ctx);

    EXPECT_EQ(rig.dir.read(" Baikal 2.query"),
              ExpectedFile("55.5", " 51 ", "103,25", "-110", "1999-7-1", "1999-12-031", " Baikal 2"));
    EXPECT_EQ(rig.window.tab, 1);
}

// One input that fails at least one check. Where several would fail, the message tells which ran
// first: EmptyName also lacks a folder and runs from 2001 to 2000, yet it must report the name.
struct CheckCase {
    const char* label;
    std::string name;
    bool folderChosen;
    std::string folderSuffix;  // replaces the closing "/" when not empty
    std::string yearStart, yearStop;
    std::string message;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the label in its output
// instead of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class CreateQueryChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CreateQueryChecks, FirstFailingCheckShowsItsMessageAndWritesNothing) {
    const CheckCase& c = GetParam();
    sg::test::QueryRig rig;
    if (c.folderChosen) {
        rig.UseFolder();
        if (!c.folderSuffix.empty()) rig.state.queryFolder = rig.dir.path().string() + c.folderSuffix;
    }
    rig.Set(QueryBox::QueryName, c.name);
    rig.Set(QueryBox::YearStart, c.yearStart);
    rig.Set(QueryBox::YearStop, c.yearStop);
    sg::query::CreateQuery(rig.ctx);

    ASSERT_EQ(rig.window.messages.size(), 1u);
    const auto& m = rig.window.messages[0];
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(m.icon, MsgIcon::None);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_TRUE(std::filesystem::is_empty(rig.dir.path()));
    EXPECT_EQ(rig.window.tab, 0);
}

// In RoundedYearsCompared 2000.6 becomes 2001 and 2000.4 becomes 2000, so the stop year lies
// before the start year. Cutting off the fractions would make both 2000 and let the query pass.
// The name of two blanks is accepted because only an empty text fails the name check.
INSTANTIATE_TEST_SUITE_P(
    InOrder, CreateQueryChecks,
    ::testing::Values(
        // The name is tested before the folder, the folder before the years.
        CheckCase{"EmptyName", "", false, "", "2001", "2000", "Enter query name!"},
        CheckCase{"NoFolder", "Q", false, "", "2001", "2000", "Choose destination folder"},
        CheckCase{"FolderWithoutSlash", "Q", true, "x", "2001", "2000", "Choose destination folder"},
        CheckCase{"StopBeforeStart", "Q", true, "", "2001", "2000", "Stop date couldn't be greater then start date"},
        CheckCase{"RoundedYearsCompared", "Q", true, "", "2000.6", "2000.4",
                  "Stop date couldn't be greater then start date"},
        CheckCase{"BlankNameStillReachesYears", "  ", true, "", "2001", "2000",
                  "Stop date couldn't be greater then start date"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Dates that must get through. Only the years are compared, so MonthsAndDaysIgnored is written
// although it runs from 2000-12-31 back to 2000-1-1.
struct PassCase {
    const char* label;
    std::string yearStart, monthStart, dayStart, yearStop, monthStop, dayStop;
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.label; }

class CreateQueryYearsPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(CreateQueryYearsPass, FileIsWritten) {
    const PassCase& c = GetParam();
    sg::test::QueryRig rig;
    rig.UseFolder();
    rig.Set(QueryBox::YearStart, c.yearStart);
    rig.Set(QueryBox::MonthStart, c.monthStart);
    rig.Set(QueryBox::DayStart, c.dayStart);
    rig.Set(QueryBox::YearStop, c.yearStop);
    rig.Set(QueryBox::MonthStop, c.monthStop);
    rig.Set(QueryBox::DayStop, c.dayStop);
    sg::query::CreateQuery(rig.ctx);
    // The streamed text is evaluated only when the check fails, so messages[0] isn't read while
    // the list is empty.
    EXPECT_TRUE(rig.window.messages.empty()) << rig.window.messages[0].text;
    EXPECT_TRUE(rig.dir.exists("Query Name.query"));
    EXPECT_EQ(rig.window.tab, 1);
}

// Equal years pass, so only a stop year below the start year is refused. Blanks between digits, as
// in "1 999" and "2 000", don't make a year invalid.
INSTANTIATE_TEST_SUITE_P(
    Years, CreateQueryYearsPass,
    ::testing::Values(PassCase{"EqualYears", "2000", "5", "5", "2000", "5", "5"},
                      PassCase{"MonthsAndDaysIgnored", "2000", "12", "31", "2000", "1", "1"},
                      // No number in the text: numeric value 0, a valid 16-bit year.
                      PassCase{"NonNumberIsYearZero", "abc", "0", "0", "0", "0", "0"},
                      PassCase{"BlanksInsideDigits", "1 999", "0", "0", "2 000", "0", "0"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(CreateQuery, YearWithoutSixteenBitValueIsReportedAndNothingWritten) {
    // A signed 16-bit integer runs from -32768 to 32767, so 99999 and -40000 don't fit, and 1e400
    // is too large even for a double. By value each start year here also lies after its stop year,
    // so the quoted text and the Critical icon show that the range failure is reported instead of
    // the failed comparison.
    struct Case {
        std::string start, stop, named;
    } cases[] = {{"99999", "2000", "start year \"99999\""},
                 {"1999", "-40000", "stop year \"-40000\""},
                 {"1e400", "2000", "start year \"1e400\""}};
    for (const auto& c : cases) {
        sg::test::QueryRig rig;
        rig.UseFolder();
        rig.Set(QueryBox::YearStart, c.start);
        rig.Set(QueryBox::YearStop, c.stop);
        sg::query::CreateQuery(rig.ctx);
        ASSERT_EQ(rig.window.messages.size(), 1u) << c.start;
        EXPECT_NE(rig.window.messages[0].text.find(c.named), std::string::npos) << rig.window.messages[0].text;
        EXPECT_EQ(rig.window.messages[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(std::filesystem::is_empty(rig.dir.path()));
        EXPECT_EQ(rig.window.tab, 0);
    }
}

TEST(CreateQuery, ExistingTargetAskedWithNoAsDefault) {
    sg::test::QueryRig rig;
    rig.UseFolder();
    rig.dir.write("Query Name.query", "old content");

    // The refusal comes first, so that the old file is still in place for the second call, which
    // overwrites it.
    rig.window.answers = {MsgAnswer::No};
    sg::query::CreateQuery(rig.ctx);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    const auto& ask = rig.window.messages[0];
    EXPECT_EQ(ask.text, "Overwrite file?");
    EXPECT_EQ(ask.icon, MsgIcon::Critical);
    EXPECT_EQ(ask.buttons, MsgButtons::YesNo);
    EXPECT_EQ(ask.defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(rig.dir.read("Query Name.query"), "old content");
    EXPECT_EQ(rig.window.tab, 0);

    rig.window.answers = {MsgAnswer::Yes};
    sg::query::CreateQuery(rig.ctx);
    // The window keeps the messages of both calls, so the second question brings the count to 2.
    EXPECT_EQ(rig.window.messages.size(), 2u);
    EXPECT_EQ(rig.dir.read("Query Name.query"),
              ExpectedFile("North Latitude", "South Latitude", "West Longitude", "East Longitude",
                           "1999-0-0", "2000-0-0", "Query Name"));
    EXPECT_EQ(rig.window.tab, 1);
    EXPECT_FALSE(rig.files.IsOpen(1));
    EXPECT_FALSE(rig.files.IsOpen(2));
}

TEST(CreateQuery, TargetThatCannotBeWrittenIsReportedAndTheHandlerGoesOn) {
    sg::test::QueryRig rig;
    rig.state.queryFolder = rig.dir.folder() + "missing/";
    sg::query::CreateQuery(rig.ctx);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, MsgIcon::Critical);
    EXPECT_NE(rig.window.messages[0].text.find("missing/Query Name.query"), std::string::npos)
        << rig.window.messages[0].text;
    EXPECT_EQ(rig.window.tab, 0);
    EXPECT_FALSE(rig.files.IsOpen(1));

    // The channel is free again: the next try with a good folder succeeds.
    rig.UseFolder();
    sg::query::CreateQuery(rig.ctx);
    EXPECT_TRUE(rig.dir.exists("Query Name.query"));
    EXPECT_EQ(rig.window.tab, 1);
}

TEST(CreateQuery, BusyChannelOneIsReportedAndLeftOpen) {
    sg::test::QueryRig rig;
    rig.UseFolder();
    rig.dir.write("other.txt", "x");
    // Takes channel 1 before the handler runs, so the handler's own open must fail. If its error
    // path closed the channel, the file that was there first would be cut off, which the last two
    // checks would show.
    rig.files.OpenForReading(1, rig.dir.file("other.txt"));
    sg::query::CreateQuery(rig.ctx);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(rig.files.IsOpen(1));  // not ours to close
    EXPECT_EQ(rig.files.PathOf(1), rig.dir.file("other.txt"));
}

TEST(CreateQuery, NameThatWouldLeaveTheFolderIsRefused) {
    const std::string names[] = {"../escape", "sub/name", "/abs", ".", "..", std::string("a\0b", 3)};
    for (const auto& name : names) {
        sg::test::TempDir outer;
        std::filesystem::create_directory(outer.path() / "q");
        sg::test::QueryRig rig;
        rig.state.queryFolder = outer.folder() + "q/";
        std::filesystem::create_directory(outer.path() / "q" / "sub");
        rig.Set(QueryBox::QueryName, name);
        sg::query::CreateQuery(rig.ctx);
        ASSERT_EQ(rig.window.messages.size(), 1u) << name;
        EXPECT_EQ(rig.window.messages[0].icon, MsgIcon::Critical);
        EXPECT_NE(rig.window.messages[0].text.find("cannot be used as a file name"), std::string::npos);
        EXPECT_FALSE(outer.exists("escape.query"));
        EXPECT_FALSE(outer.exists("q/sub/name.query"));
        EXPECT_EQ(rig.window.tab, 0);
    }
}

} // namespace
