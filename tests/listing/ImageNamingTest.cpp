#include "listing/ImageNaming.h"

#include <gtest/gtest.h>

#include <random>

#include "ListingRig.h"
#include "harness_common.h"
#include "state/RunEnding.h"
#include "state/StepError.h"

namespace {

using sg::test::ListingRig;

struct NameCase {
    const char* date;
    const char* name;
};

class MakeImageName : public ::testing::TestWithParam<NameCase> {};

TEST_P(MakeImageName, DateTextGivesTheFileName) {
    sg::DownloadState state;
    sg::listing::MakeImageName(state, GetParam().date, 1);
    EXPECT_EQ(state.lastImageName, GetParam().name) << GetParam().date;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeImageName,
    ::testing::Values(NameCase{"15 Jan 2000, 10:22:33", "150100_102233.jpg"},
                      NameCase{"5 Jan 2000, 10:22:33", "50100_102233.jpg"},
                      NameCase{"15 Jan 2006, 10:22:33", "15012006_1022.jpg"},
                      NameCase{"15 Jan 2000, 10:22:33.5", "150100_102233.jpg"},
                      NameCase{"15 JAN 2000, 10:22:33", "15 JAN 00_102.jpg"},
                      NameCase{"31 Dec 1999, 23:59:59", "311299_235959.jpg"},
                      NameCase{"1 Feb 2005, 00:00:01", "10205_000001.jpg"},
                      NameCase{"7 May 2003, 1:2:3", "70503_123.jpg"},
                      // Each month needs a blank on both sides; the year table runs first.
                      NameCase{"Jan 2001, 10:22:33", "Jan 01_102233.jpg"},
                      NameCase{"12 Mar 2002 , 08:15:00", "120302 _08150.jpg"},
                      NameCase{"", ".jpg"}));

// The name as the rules make it: every year and month of the tables replaced in
// turn, then the colons and ", ".
std::string PlainImageName(std::string text) {
    for (const char* year : {"1999", "2000", "2001", "2002", "2003", "2004", "2005"}) {
        text = sg::fuzz::Replaced(text, year, std::string(year + 2));
    }
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m) {
        text = sg::fuzz::Replaced(text, std::string(" ") + months[m] + " ", (m < 9 ? "0" : "") + std::to_string(m + 1));
    }
    text = sg::fuzz::Replaced(sg::fuzz::Replaced(text, ":", ""), ", ", "_");
    return text.substr(0, 13) + ".jpg";
}

// Every year and month of the tables replaced in turn, as the rules say, against
// the naming that passes over those a date cannot hold; dates made of pieces
// where one replacement joins or breaks another ("220001", " Jan Feb ").
TEST(MakeImageNameTables, AgreeWithEveryReplacementInTurn) {
    const char* const pieces[] = {"1999", "2000", "2001", "2005", "2", "20", "0", "1", "19", "9",
                                  " ",    "Jan",  "Feb",  "Dec",  " Jan ", " Feb ", ",", ":", ", ", "JAN"};
    sg::DownloadState state;
    for (const char* date : {"220001", "2200005", "199999", " Jan Feb ", " Feb Jan ", " Jan Jan ", "20 Jan 2000 Feb 1999"}) {
        sg::listing::MakeImageName(state, date, 1);
        EXPECT_EQ(state.lastImageName, PlainImageName(date)) << date;
    }
    std::mt19937 random(9);
    for (int round = 0; round < 5000; ++round) {
        std::string date;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) date += pieces[random() % std::size(pieces)];
        sg::listing::MakeImageName(state, date, 1);
        ASSERT_EQ(state.lastImageName, PlainImageName(date)) << "date \"" << date << "\"";
    }
}

// Dates near the usual shape "D Mon YYYY, H:M:S": every field one digit too
// many or too few, other months and years, other separators, parts after it.
TEST(MakeImageNameTables, UsualShapeAndItsNeighboursAgreeWithEveryReplacementInTurn) {
    const char* const days[] = {"", "5", "15", "123", "2"};
    const char* const months[] = {" Jan ", " Dec ", " JAN ", " Jan", "Jan ", " Foo ", " Jun  "};
    const char* const years[] = {"1999", "2000", "2005", "2006", "1998", "200", "20001", "2O00"};
    const char* const commas[] = {", ", ",", " , ", ",  "};
    const char* const times[] = {"10:22:33", "1:2:3", "10:22", "10:22:333", "10::22", "10:22:3", ":10:22:33"};
    const char* const tails[] = {"", ".5", ".1999", ". Jan 2000, 1:2:3", "x", " ", ".", ":"};
    std::mt19937 random(31);
    sg::DownloadState state;
    for (int round = 0; round < 20000; ++round) {
        const std::string date = std::string(days[random() % std::size(days)]) + months[random() % std::size(months)] +
                                 years[random() % std::size(years)] + commas[random() % std::size(commas)] +
                                 times[random() % std::size(times)] + tails[random() % std::size(tails)];
        sg::listing::MakeImageName(state, date, 1);
        ASSERT_EQ(state.lastImageName, PlainImageName(date)) << "date \"" << date << "\"";
    }
}

TEST(MakeImageNameStart, StartPositionCountsFromOne) {
    sg::DownloadState state;
    sg::listing::MakeImageName(state, "15 Jan 2000, 10:22:33", 3);
    EXPECT_EQ(state.lastImageName, "0100_102233.jpg");
    sg::listing::MakeImageName(state, "abc", 9);
    EXPECT_EQ(state.lastImageName, ".jpg");
    EXPECT_THROW(sg::listing::MakeImageName(state, "abc", 0), sg::StepError);
}

// A working folder whose "temp.txt" is given directly.
struct NameRig : ListingRig {
    NameRig(const std::string& temp, const std::string& version) {
        state.workFolder = work.folder();
        state.tempPath = work.file("temp.txt");
        state.gatewayVersion = version;
        work.write("temp.txt", temp);
    }
};

std::string Scene36(const std::string& date) {
    return "<A href=http://edc/s?m=SAMPLE>Sample</A>\r\n</td>\r\n<td>" + date + "</td>\r\n";
}

std::string Scene31(const std::string& date) {
    return "<INPUT type=submit value=Request Sample Image>\r\n</td>\r\n<td>LANDSAT-7</td>\r\n<td>ETM+</td>\r\n<td>" +
           date + "</td>\r\n";
}

TEST(NameImages, VersionFamiliesFindTheirDateCells) {
    for (const char* version : {"3.6.2", "3.6.1", "3.6"}) {
        NameRig rig("<HTML>\r\n" + Scene36("15 Jan 2000, 10:22:33") + "<td>x</td>\r\n" +
                        Scene36("5 Jan 2000, 10:22:57"),
                    version);
        rig.state.itemCount = 99;
        EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
        EXPECT_EQ(rig.state.imageNames, (std::vector<std::string>{"150100_102233.jpg", "50100_102257.jpg"})) << version;
        EXPECT_EQ(rig.state.nameCount, 2);
        EXPECT_EQ(rig.state.itemCount, 2);
        EXPECT_EQ(rig.state.lastImageName, "50100_102257.jpg");
        EXPECT_FALSE(rig.work.exists("temp.txt"));
    }
    for (const char* version : {"3.1.1", "3.2.1"}) {
        NameRig rig(Scene31("2 Sep 1999, 09:58:11") + Scene31("17 Apr 2002, 10:01:45.5"), version);
        EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
        EXPECT_EQ(rig.state.imageNames, (std::vector<std::string>{"20999_095811.jpg", "170402_100145.jpg"})) << version;
        // The cells the names were made from, tags removed, for the acquisition times.
        EXPECT_EQ(rig.state.dateCells, (std::vector<std::string>{"2 Sep 1999, 09:58:11", "17 Apr 2002, 10:01:45.5"}))
            << version;
    }
}

// The cell's line with every "<td>" removed, then every "</td>": the usual cell
// and cells with tags elsewhere, nested, broken or joined by a removal.
TEST(NameImages, DateCellLosesEveryCellTag) {
    const char* lines[] = {"<td>15 Jan 2000, 10:22:33</td>", "<td></td>", "<td><td>x</td></td>", "<td>a<b>c</td>",
                           "x<td>y</td>", "<td>y</td>z", "<t<td>d>x</td>", "<td>x</t</td>d>", "</td>", "<td>",
                           "<td>x", "x</td>", "<<td>td>x</td>", "<td>x<</td>", "<td>x</td></td>", "plain"};
    for (const char* line : lines) {
        NameRig rig("<A href=http://edc/s?m=SAMPLE>Sample</A>\r\n</td>\r\n" + std::string(line) + "\r\n", "3.6.2");
        EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
        ASSERT_EQ(rig.state.dateCells.size(), 1u) << line;
        EXPECT_EQ(rig.state.dateCells[0], sg::fuzz::Replaced(sg::fuzz::Replaced(line, "<td>", ""), "</td>", "")) << line;
    }
}

TEST(NameImages, MarkerOfTheOtherFamilyIsNotSeen) {
    NameRig rig(Scene31("2 Sep 1999, 09:58:11"), "3.6.2");
    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_TRUE(rig.state.imageNames.empty());
    EXPECT_EQ(rig.state.itemCount, 0);
    EXPECT_TRUE(rig.window.messages.empty());
}

TEST(NameImages, LinesBetweenMarkerAndDateCellAreNotTested) {
    // The line after the marker is itself a marker: it is passed over, not a new scene.
    NameRig rig("<b>Sample</b>\r\n<i>Sample</i>\r\n<td>15 Jan 2000, 10:22:33</td>\r\n<td>>Sample<</td>\r\n", "3.6.2");
    EXPECT_THROW((void)sg::listing::NameImages(rig.ctx), sg::StepError);  // the last marker has no date cell
    ASSERT_EQ(rig.state.imageNames.size(), 1u);
    EXPECT_EQ(rig.state.imageNames[0], "150100_102233.jpg");
}

TEST(NameImages, GreyFtpRowGivesNoName) {
    NameRig rig("<IMG src=/images/item-ftp-grey.gif>Sample</td>\r\n<td>1 Jan 2000, 00:00:00</td>\r\n" +
                    Scene36("15 Jan 2000, 10:22:33"),
                "3.6.2");
    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_EQ(rig.state.imageNames, std::vector<std::string>{"150100_102233.jpg"});
}

// Names that coincide (the same second, or one minute from 2006 on) stay
// distinct: the later item gets its index.
TEST(NameImages, CoincidingNamesGetTheIndexOfTheLaterItem) {
    NameRig rig(Scene36("15 Jan 2000, 10:22:33") + Scene36("15 Jan 2000, 10:22:33") +
                    Scene36("15 Jan 2006, 10:22:05") + Scene36("15 Jan 2006, 10:22:29"),
                "3.6");
    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_EQ(rig.state.imageNames, (std::vector<std::string>{"150100_102233.jpg", "150100_102233-2.jpg",
                                                              "15012006_1022.jpg", "15012006_1022-4.jpg"}));
    EXPECT_EQ(rig.state.renamedItems, (std::vector<int>{2, 4}));
    EXPECT_EQ(rig.state.dateCells[3], "15 Jan 2006, 10:22:29");
}

TEST(NameImages, NamesAreRebuiltOnEveryCall) {
    NameRig rig(Scene36("15 Jan 2000, 10:22:33"), "3.6");
    rig.state.imageNames = {"old1.jpg", "old2.jpg"};
    rig.state.renamedItems = {2};
    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_EQ(rig.state.imageNames, std::vector<std::string>{"150100_102233.jpg"});
    EXPECT_TRUE(rig.state.renamedItems.empty());
}

// An unknown version (also one that differs from a known one by a blank or a
// tag) is given back: nothing is shown and nothing ends, nothing further is done.
TEST(NameImages, GivesAnUnknownVersionBackForItsCallerToDecide) {
    for (const char* version : {"3.6.0", "", "3.6.2 ", "<P>3.6.2"}) {
        NameRig rig(Scene36("15 Jan 2000, 10:22:33"), version);
        const std::optional<sg::listing::ListingError> error = sg::listing::NameImages(rig.ctx);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, sg::listing::ListingErrorKind::UnknownGatewayVersion);
        EXPECT_EQ(error->text, "Unknown gateway version");
        EXPECT_TRUE(rig.window.messages.empty());
        EXPECT_FALSE(rig.window.ended);
        EXPECT_TRUE(rig.state.imageNames.empty());
        EXPECT_TRUE(rig.work.exists("temp.txt"));
    }
    NameRig rig(Scene36("15 Jan 2000, 10:22:33"), "3.6.2");
    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_EQ(rig.state.imageNames, std::vector<std::string>{"150100_102233.jpg"});
    EXPECT_FALSE(rig.work.exists("temp.txt"));
}

TEST(NameImages, MarkerNearTheEndFails) {
    for (const std::string& tail : {std::string("<td>Sample</td>\r\n"), std::string("<td>Sample</td>\r\n</td>\r\n")}) {
        NameRig rig(Scene36("15 Jan 2000, 10:22:33") + tail, "3.6.2");
        try {
            EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
            ADD_FAILURE() << "no failure";
        } catch (const sg::StepError& e) {
            EXPECT_NE(std::string(e.what()).find("marker"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("temp.txt"), std::string::npos) << e.what();
        }
        EXPECT_EQ(rig.state.imageNames, std::vector<std::string>{"150100_102233.jpg"});
        EXPECT_FALSE(rig.files.IsOpen(1));
        EXPECT_TRUE(rig.work.exists("temp.txt"));
    }
}

TEST(NameImages, MissingTempFileFails) {
    NameRig rig("", "3.6.2");
    std::filesystem::remove(rig.work.path() / "temp.txt");
    EXPECT_THROW((void)sg::listing::NameImages(rig.ctx), sg::StepError);
}

TEST(NameImages, MoreThan32767NamesFail) {
    std::string temp;
    const std::string scene = Scene36("15 Jan 2000, 10:22:33");
    temp.reserve(scene.size() * 32768);
    for (int i = 0; i < 32768; ++i) temp += scene;
    NameRig rig(temp, "3.6.2");
    try {
        EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
        FAIL() << "no failure";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("32767"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rig.state.nameCount, 32767);
}

} // namespace
