/*
 * Runs LoadQuery against a fake window and a temporary folder and checks what ends up in the four
 * coordinate boxes. A test writes a query file, queues the dialog's reply, loads, then compares
 * the boxes, the messages and the file channels. The rig starts each box with a label text such as
 * "North Latitude", so a box that still shows its label was not written by the load. That is how
 * the tests tell where a load stopped, since one that ends early shows no message.
 */
#include <gtest/gtest.h>

#include <string>

#include "query/QueryHandlers.h"
#include "QueryRig.h"

namespace {

using sg::query::QueryBox;

constexpr const char* kFilter = "Query file (*.query) (*.query)";

// Replies are queued, so Choose or CancelNext has to come before the Load that uses them, one
// reply for each load.
struct LoadRig : sg::test::QueryRig {
    // Replies to the next open dialog with a file of the temporary folder.
    void Choose(const std::string& name) {
        window.openReplies.push_back(sg::ChosenFile{dir.file(name), name});
    }
    void CancelNext() { window.openReplies.push_back(std::nullopt); }
    void Load() { sg::query::LoadQuery(ctx); }
    void ExpectBoxes(const std::string& n, const std::string& s, const std::string& w, const std::string& e) {
        EXPECT_EQ(Box(QueryBox::NLat), n);
        EXPECT_EQ(Box(QueryBox::SLat), s);
        EXPECT_EQ(Box(QueryBox::WLon), w);
        EXPECT_EQ(Box(QueryBox::ELon), e);
    }
    // Holds after loads that end early as well as complete ones; only a channel that was open
    // beforehand may stay open.
    void ExpectChannelsClosed() {
        EXPECT_FALSE(files.IsOpen(1));
        EXPECT_FALSE(files.IsOpen(2));
    }
};

// A query file in Create query's layout: the box lines and the name line.
std::string QueryText(const std::string& n, const std::string& s, const std::string& w, const std::string& e,
                      const std::string& name = "Test") {
    // The four box lines come before the name line, so a name that ends the load cannot keep the
    // boxes from being set. Text appended to the result comes after the name line.
    return "GROUP = INVENTORY_SEARCH\r\nMESSAGE_ID =\"0\"\r\n"
           "DATASET_ID = (\"LANDSAT-7 LEVEL-0R WRS-SCENE V002\")\r\nGROUP = RANGE_LOC\r\n"
           "NORTH_LATITUDE = " + n + "\r\nSOUTH_LATITUDE = " + s + "\r\nWEST_LONGITUDE = " + w +
           "\r\nEAST_LONGITUDE = " + e + "\r\nEND_GROUP = RANGE_LOC\r\n\r\n"
           "START_DATE = 1999-0-0T00:00:00Z\r\nGROUP = EXTENDED_SEARCH\r\n"
           " CRITERIA_TYPE =\"INT\"\r\nCRITERIA_Max = 20\r\n\r\nSEARCH_NAME = " + name +
           "\r\nEND_GROUP = INVENTORY_SEARCH\r\n\r\nEND\r\n";
}

TEST(LoadQuery, FileWrittenByCreateQuerySetsTheFourBoxes) {
    LoadRig rig;
    rig.UseFolder();
    rig.Set(QueryBox::QueryName, "Baikal");
    rig.Set(QueryBox::NLat, "55.50");
    rig.Set(QueryBox::SLat, "  51");
    rig.Set(QueryBox::WLon, "103.25");
    rig.Set(QueryBox::ELon, "-110");
    sg::query::CreateQuery(rig.ctx);
    ASSERT_TRUE(rig.dir.exists("Baikal.query"));
    // Overwrites the typed values, so the numbers expected below can only come from the file.
    rig.Set(QueryBox::NLat, "x");
    rig.Set(QueryBox::SLat, "x");
    rig.Set(QueryBox::WLon, "x");
    rig.Set(QueryBox::ELon, "x");

    rig.Choose("Baikal.query");
    rig.Load();
    ASSERT_EQ(rig.window.openFilters.size(), 1u);
    EXPECT_EQ(rig.window.openFilters[0], kFilter);
    // The values pass through a number on the way: "55.50" comes back as "55.5" and "  51" without
    // its blanks.
    rig.ExpectBoxes("55.5", "51", "103.25", "-110");
    EXPECT_EQ(rig.Box(QueryBox::QueryFolder), rig.dir.folder());
    EXPECT_EQ(rig.state.queryFolder, rig.dir.folder());  // untouched by the load
    EXPECT_TRUE(rig.window.messages.empty());
    rig.ExpectChannelsClosed();
}

TEST(LoadQuery, BoundsShownAsPlainNumberText) {
    // Blanks between digits are skipped and reading stops at the first character that cannot
    // belong to the number, so "1 2x" gives 12 and "abc" gives 0. The last case has sixteen digits
    // and is rounded to fifteen, its ending 3456 becoming 346.
    struct Case {
        std::string typed, shown;
    } cases[] = {{"-75", "-75"}, {"55.5", "55.5"}, {".25", "0.25"}, {"0", "0"}, {"abc", "0"},
                 {"+7.000", "7"}, {"1 2x", "12"}, {"2e20", "2e+20"}, {"0.1234567890123456", "0.123456789012346"}};
    for (const auto& c : cases) {
        // A new rig for each case, so no box text or queued reply carries over.
        LoadRig rig;
        rig.dir.write("q.query", QueryText(c.typed, "1", "2", "3"));
        rig.Choose("q.query");
        rig.Load();
        EXPECT_EQ(rig.Box(QueryBox::NLat), c.shown) << c.typed;
    }
}

TEST(LoadQuery, DecimalCommaSplitsTheLineIntoTwoFields) {
    LoadRig rig;
    rig.dir.write("q.query", QueryText("45,5", "44,25", "10", "12"));
    rig.Choose("q.query");
    rig.Load();
    // The comma ends the field: "45,5" leaves 45 with the key, and the 5 becomes a field without a
    // key word, which sets nothing.
    rig.ExpectBoxes("45", "44", "10", "12");
    rig.ExpectChannelsClosed();
}

TEST(LoadQuery, CapitalWordInTheNameEndsTheLoadAfterTheFourBoxes) {
    LoadRig rig;
    // "NORTH SEA" holds the key word but no "_LATITUDE" after it, which ends the load. The
    // appended line is a probe: had reading gone on, the north box would show 99.
    rig.dir.write("q.query", QueryText("1", "2", "3", "4", "NORTH SEA") +
                                 "NORTH_LATITUDE = 99\r\n");
    rig.Choose("q.query");
    rig.Load();
    rig.ExpectBoxes("1", "2", "3", "4");  // the line after the name line is not reached
    EXPECT_TRUE(rig.window.messages.empty());
    rig.ExpectChannelsClosed();
}

TEST(LoadQuery, FirstWordFoundDecidesAndTheLastMatchWins) {
    LoadRig rig;
    // "NORTH" is tested before "WEST": this line sets the north box, lacking
    // nothing; a later line sets the box again.
    rig.dir.write("q.query",
                  "NORTH_LATITUDE_WEST = 5\r\nEAST_LONGITUDE = 7\r\nNORTH_LATITUDE = 6\r\n"
                  "  \"SOUTH_LATITUDE = 8\", ignored\r\n\tWEST_LONGITUDE=9\r\n");
    rig.Set(QueryBox::WLon, "before");
    rig.Choose("q.query");
    rig.Load();
    // North is 6 because the third line overwrites what the first one set. West changes from
    // "before" to 9, though its line starts with a tab and has no blanks around the equals sign.
    rig.ExpectBoxes("6", "8", "9", "7");
}

TEST(LoadQuery, CrAndCrLfEndLinesALoneLfDoesNot) {
    LoadRig rig;
    // A field sets one box, so if the lone CR did not end the first line, north or south would
    // keep its label. The text also stops without a line end, and its last line is still read.
    rig.dir.write("q.query", "NORTH_LATITUDE = 1\rSOUTH_LATITUDE = 2\r\nWEST_LONGITUDE = 3\nEAST_LONGITUDE = 4");
    rig.Choose("q.query");
    rig.Load();
    // The lone LF keeps the last two keys in one field, which "EAST" decides
    // before "WEST": its suffix is the first "_LONGITUDE", so the west value
    // lands in the east box.
    rig.ExpectBoxes("1", "2", "West Longitude", "3");
}

TEST(LoadQuery, MatchLackingItsSuffixEndsSilentlyKeepingEarlierBoxes) {
    LoadRig rig;
    rig.dir.write("q.query", "NORTH_LATITUDE = 10\r\nSOUTH = 3\r\nWEST_LONGITUDE = 4\r\n");
    rig.Choose("q.query");
    rig.Load();
    // The well-formed west line is not reached, as the bare "SOUTH" before it ends the load; the
    // 10 already set is not undone.
    rig.ExpectBoxes("10", "South Latitude", "West Longitude", "East Longitude");
    EXPECT_TRUE(rig.window.messages.empty());
    rig.ExpectChannelsClosed();
}

TEST(LoadQuery, MissingFileEndsSilentlyAfterShowingTheFolder) {
    LoadRig rig;
    rig.Choose("absent.query");
    rig.Load();
    // The folder comes from the chosen path, not from the file's contents, so it is shown even
    // when there is nothing to open.
    EXPECT_EQ(rig.Box(QueryBox::QueryFolder), rig.dir.folder());
    rig.ExpectBoxes("North Latitude", "South Latitude", "West Longitude", "East Longitude");
    EXPECT_TRUE(rig.window.messages.empty());
    rig.ExpectChannelsClosed();
}

TEST(LoadQuery, CancelAtFirstUseEmptiesTheFolderBoxOnly) {
    LoadRig rig;
    rig.CancelNext();
    rig.Load();
    EXPECT_EQ(rig.Box(QueryBox::QueryFolder), "");
    rig.ExpectBoxes("North Latitude", "South Latitude", "West Longitude", "East Longitude");
    EXPECT_EQ(rig.Box(QueryBox::WorkFolder), "Working Dir");
    EXPECT_TRUE(rig.window.messages.empty());
    EXPECT_EQ(rig.window.tab, 0);
    rig.ExpectChannelsClosed();
}

TEST(LoadQuery, CancelAfterALoadLoadsTheSameFileAgain) {
    LoadRig rig;
    rig.dir.write("q.query", QueryText("1", "2", "3", "4"));
    rig.Choose("q.query");
    rig.Load();
    rig.ExpectBoxes("1", "2", "3", "4");

    // Same name with new contents: 5 to 8 in the boxes show that the file is read again, not that
    // old values were kept.
    rig.dir.write("q.query", QueryText("5", "6", "7", "8"));
    rig.Set(QueryBox::QueryFolder, "elsewhere");
    rig.CancelNext();
    rig.Load();
    rig.ExpectBoxes("5", "6", "7", "8");
    EXPECT_EQ(rig.Box(QueryBox::QueryFolder), rig.dir.folder());
    EXPECT_EQ(rig.memory.lastPath, rig.dir.file("q.query"));
    EXPECT_EQ(rig.memory.lastTitle, "q.query");
    // The dialog opens on the second load too; the remembered path is used only once it is
    // cancelled.
    EXPECT_EQ(rig.window.openFilters.size(), 2u);
}

TEST(LoadQuery, BusyChannelOneEndsSilentlyAndStaysOpen) {
    LoadRig rig;
    rig.dir.write("q.query", QueryText("1", "2", "3", "4"));
    rig.dir.write("other.txt", "x");
    // Occupies the channel the load needs, so it ends before any box is set.
    rig.files.OpenForReading(1, rig.dir.file("other.txt"));
    rig.Choose("q.query");
    rig.Load();
    rig.ExpectBoxes("North Latitude", "South Latitude", "West Longitude", "East Longitude");
    EXPECT_TRUE(rig.files.IsOpen(1));
    // The load must neither close nor reuse a channel that someone else opened.
    EXPECT_EQ(rig.files.PathOf(1), rig.dir.file("other.txt"));
}

TEST(LoadQuery, NumberBeyondRealRangeEndsSilently) {
    LoadRig rig;
    // 1e400 is above the largest double, about 1.8e308. The south line therefore ends the load,
    // with north already set to 5 and west not reached.
    rig.dir.write("q.query", "NORTH_LATITUDE = 5\r\nSOUTH_LATITUDE = 1e400\r\nWEST_LONGITUDE = 3\r\n");
    rig.Choose("q.query");
    rig.Load();
    rig.ExpectBoxes("5", "South Latitude", "West Longitude", "East Longitude");
    rig.ExpectChannelsClosed();
}

} // namespace
