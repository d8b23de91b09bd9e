// The search box of a folder: the STAC search's, else a query file's.
#include <gtest/gtest.h>

#include "map/QueryBox.h"
#include "support/TempDir.h"

namespace {

// Checks how a search box is read from the text of a query file, and where a folder's box is taken
// from. The first test reads this text and spoilt copies of it, the second writes it into a
// folder. Boxes come out as west, south, east, north, whatever the order of the lines.
const char* kQuery =
    "GROUP = INVENTORY_SEARCH\r\n"
    "GROUP = RANGE_LOC\r\n"
    "NORTH_LATITUDE = 55.5\r\n"
    "SOUTH_LATITUDE = 51\r\n"
    "WEST_LONGITUDE = 103\r\n"
    "EAST_LONGITUDE = 110.25\r\n"
    "END_GROUP = RANGE_LOC\r\n"
    "START_DATE = 1999-0-0T00:00:00Z\r\n"  // the box does not need the dates
    "END\r\n";

TEST(QueryBox, ReadsTheBoxOfAQueryFile) {
    const auto box = sg::map::ReadQueryBox(kQuery);
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (std::array<double, 4>{103, 51, 110.25, 55.5}));
    // Each copy spoils one thing, and the whole box is then refused. The last drops 22 characters,
    // the WEST_LONGITUDE line with its line end.
    const std::string bad[] = {
        std::string(kQuery).replace(std::string(kQuery).find("55.5"), 4, "North Latitude"),  // the tab's initial text
        std::string(kQuery).replace(std::string(kQuery).find("110.25"), 6, "190"),           // beyond 180
        std::string(kQuery).replace(std::string(kQuery).find("SOUTH_LATITUDE = 51"), 19, "SOUTH_LATITUDE = 60"),
        std::string(kQuery).erase(std::string(kQuery).find("WEST_LONGITUDE"), 22),
    };
    for (const std::string& text : bad) EXPECT_FALSE(sg::map::ReadQueryBox(text)) << text;
}

TEST(QueryBox, TheSearchsBoxComesFirstThenAQueryFileOfTheFolder) {
    sg::test::TempDir dir;
    sg::review::SceneCatalogue catalogue;
    catalogue.folder = dir.folder();
    EXPECT_FALSE(sg::map::SearchBoxOfFolder(catalogue));
    // Comes before baikal.query by name, yet must not stop the good file from being found.
    dir.write("a-broken.query", "NORTH_LATITUDE = x\n");
    dir.write("baikal.query", kQuery);
    auto found = sg::map::SearchBoxOfFolder(catalogue);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, "baikal.query");
    EXPECT_EQ(found->box, (std::array<double, 4>{103, 51, 110.25, 55.5}));
    catalogue.searchBox = std::array<double, 4>{1, 2, 3, 4};
    found = sg::map::SearchBoxOfFolder(catalogue);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, "the search");
    EXPECT_EQ(found->box, (std::array<double, 4>{1, 2, 3, 4}));
}

} // namespace
