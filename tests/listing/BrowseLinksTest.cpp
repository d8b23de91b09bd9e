#include "listing/BrowseLinks.h"

#include <gtest/gtest.h>

#include "ListingRig.h"
#include "listing/DataCentreTable.h"
#include "state/HostsConfig.h"
#include "state/StepError.h"

namespace {

using sg::test::ListingRig;

// A working folder whose "temp0.txt" is given directly, with the server list
// showing `centre` and the credentials set as the intake would have.
struct LinkRig : ListingRig {
    explicit LinkRig(const std::string& temp0, int server = 2, std::string user = "", std::string password = "") {
        state.workFolder = work.folder();
        state.temp0Path = work.file("temp0.txt");
        work.write("temp0.txt", temp0);
        window.serverIndex = server;
        state.userName = std::move(user);
        state.userPassword = std::move(password);
        // As the intake leaves it: the detected centre's configured gateway.
        state.gatewayHost = sg::HostsConfig::Defaults().Gateway(sg::listing::ServerName(server));
    }
    std::vector<std::string> DestLines() const {
        std::vector<std::string> lines;
        const std::string text = work.read("dest.txt");
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
};

// The default EDC gateway, without a port, so links to it over http mean port 80.
const std::string kH = "edcimswww.cr.usgs.gov";

TEST(CreateArray, WorkedExample) {
    LinkRig rig("http://" + kH + "/q?m=VIEWBROWSE&amp;i=7>Image</A>\r\n", 2, "U", "P");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.hostKey, "edc");
    EXPECT_EQ(rig.state.tempPath, rig.work.folder() + "temp.txt");
    EXPECT_EQ(rig.DestLines(), std::vector<std::string>{"http://" + kH + "/q?m=VIEWBROWSE&i=7"});
    EXPECT_EQ(rig.state.browseUrls, std::vector<std::string>{"http://U:P@" + kH + "/q?m=VIEWBROWSE&i=7"});
    EXPECT_EQ(rig.state.itemCount, 1);
}

TEST(CreateArray, SplitPhaseWritesOneTagPerLine) {
    const std::string temp0 =
        "<td><A \r\n"
        "            href=\"http://x/VIEWBROWSE?a=1&amp;b=2\">Image</A></td>\r\n"
        "<td>\xA0</td><td>5 Jan 2000, 10:22:33</td><td>\xA0</td>\r\n";
    LinkRig rig(temp0);
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.work.read("temp.txt"),
              "<td>\r\n<A \r\n"
              "\r\nhttp://x/VIEWBROWSE?a=1&amp;b=2>Image</A>\r\n</td>\r\n"
              "<td>5 Jan 2000, 10:22:33</td>\r\n<td>\xA0</td>\r\n");
    EXPECT_EQ(rig.DestLines(), std::vector<std::string>{"http://x/VIEWBROWSE?a=1&b=2"});
}

TEST(CreateArray, OneLineAnchorIsCleaned) {
    LinkRig rig("<td><A HREF=\"http://edcimswww.cr.usgs.gov/c?m=VIEWBROWSE&amp;i=1\">Image</A></td>\r\n");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.DestLines(), std::vector<std::string>{"http://edcimswww.cr.usgs.gov/c?m=VIEWBROWSE&i=1"});
}

TEST(CreateArray, OnlyUpperCaseViewbrowseLinesAreLinks) {
    LinkRig rig("<A HREF=\"http://edc/x?m=viewbrowse\">Image</A>\r\n<A HREF=\"http://edc/x?m=VIEWBROWSE\">Image</A>\r\n");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.browseUrls, std::vector<std::string>{"http://edc/x?m=VIEWBROWSE"});
}

TEST(CreateArray, CredentialsOnlyWhenBothAreStored) {
    struct Case {
        const char* user;
        const char* password;
        const char* expected;
    };
    for (const Case c : {Case{"U", "", "http://edcimswww.cr.usgs.gov/VIEWBROWSE"},
                         Case{"", "P", "http://edcimswww.cr.usgs.gov/VIEWBROWSE"},
                         Case{"U", "P", "http://U:P@edcimswww.cr.usgs.gov/VIEWBROWSE"}}) {
        LinkRig rig("http://edcimswww.cr.usgs.gov/VIEWBROWSE\r\n", 2, c.user, c.password);
        sg::listing::CreateArray(rig.ctx, rig.Range());
        EXPECT_EQ(rig.state.browseUrls, std::vector<std::string>{c.expected}) << c.user << "/" << c.password;
        EXPECT_EQ(rig.DestLines(), std::vector<std::string>{"http://edcimswww.cr.usgs.gov/VIEWBROWSE"});
    }
}

TEST(CreateArray, CredentialsArePercentEncodedInTheLinksOnly) {
    // Unencoded, "/" or "#" would end the host at the password, "@" would move it.
    LinkRig rig("http://" + kH + "/q?m=VIEWBROWSE&amp;i=1>Image</A>\r\n", 2, "an na@x", "a/b#1?@:% &amp;");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.browseUrls,
              std::vector<std::string>{"http://an%20na%40x:a%2Fb%231%3F%40%3A%25%20%26amp%3B@" + kH + "/q?m=VIEWBROWSE&i=1"});
    EXPECT_EQ(rig.DestLines(), std::vector<std::string>{"http://" + kH + "/q?m=VIEWBROWSE&i=1"});
    EXPECT_EQ(rig.state.userPassword, "a/b#1?@:% &amp;");  // the stored values themselves stay
}

TEST(CreateArray, DlrCredentialsGoAfterHttpsOnly) {
    LinkRig rig("https://ims.dfd.dlr.de:8443/e?m=VIEWBROWSE&amp;back=http://ims.dfd.dlr.de/\r\n", 1, "anna", "pw");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.hostKey, "ims");
    EXPECT_EQ(rig.state.browseUrls,
              std::vector<std::string>{"https://anna:pw@ims.dfd.dlr.de:8443/e?m=VIEWBROWSE&back=http://ims.dfd.dlr.de/"});
    EXPECT_EQ(rig.DestLines(),
              std::vector<std::string>{"https://ims.dfd.dlr.de:8443/e?m=VIEWBROWSE&back=http://ims.dfd.dlr.de/"});
}

// Links to anything but the detected centre's own gateway keep no login; the
// user is told once how many there are.
TEST(CreateArray, TheLoginGoesOnlyToTheGatewayHostAndPort) {
    const std::string temp0 =
        "http://" + kH + "/q?m=VIEWBROWSE&amp;i=1\r\n"
        "http://EDCIMSWWW.CR.USGS.GOV:80/q?m=VIEWBROWSE&amp;i=2\r\n"
        "http://edc.anything.example:" + std::string("8080") + "/q?m=VIEWBROWSE&amp;i=3\r\n"
        "http://" + kH + ":8080/q?m=VIEWBROWSE&amp;i=4\r\n"
        "http://" + kH + ".evil.example/q?m=VIEWBROWSE&amp;i=5\r\n"
        "https://" + kH + "/q?m=VIEWBROWSE&amp;i=6\r\n";
    LinkRig rig(temp0, 2, "U", "P");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    const std::vector<std::string>& shown = rig.window.statusHistory[2];
    EXPECT_EQ(rig.state.browseUrls,
              (std::vector<std::string>{"http://U:P@" + kH + "/q?m=VIEWBROWSE&i=1",
                                        "http://U:P@EDCIMSWWW.CR.USGS.GOV:80/q?m=VIEWBROWSE&i=2",
                                        "http://edc.anything.example:8080/q?m=VIEWBROWSE&i=3",
                                        "http://" + kH + ":8080/q?m=VIEWBROWSE&i=4",
                                        "http://" + kH + ".evil.example/q?m=VIEWBROWSE&i=5",
                                        "https://" + kH + "/q?m=VIEWBROWSE&i=6"}));
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "4 of 6 links point to another host than the EDC gateway " + kH + ": used without the login",
                         "URLs Collected: 6"}));
    EXPECT_EQ(rig.loop.pauses, (std::vector<int>{1500, 1500}));
}

TEST(CreateArray, NoNoticeWithoutAStoredLoginOrWhenEveryLinkIsOnTheGateway) {
    for (const auto& [user, temp0] : {std::pair<const char*, std::string>{"", "http://evil.example/VIEWBROWSE\r\n"},
                                      {"U", "http://" + kH + "/VIEWBROWSE\r\n"}}) {
        LinkRig rig(temp0, 2, user, "P");
        sg::listing::CreateArray(rig.ctx, rig.Range());
        const std::vector<std::string>& shown = rig.window.statusHistory[2];
        EXPECT_EQ(shown, std::vector<std::string>{"URLs Collected: 1"}) << temp0;
    }
}

TEST(CreateArray, HostKeyFollowsTheServerListAndStaysForJplAndUndetermined) {
    const std::pair<int, const char*> rows[] = {{0, "imswelcome"}, {1, "ims"},   {2, "edc"},     {3, "www"},
                                                {4, "delenn"},     {5, "prev"}, {6, "redhook"}, {7, "nsidc"},
                                                {8, "prev"}};
    for (const auto& [server, key] : rows) {
        LinkRig rig("nothing\r\n", server);
        rig.state.hostKey = "prev";
        sg::listing::CreateArray(rig.ctx, rig.Range());
        EXPECT_EQ(rig.state.hostKey, key) << server;
    }
}

TEST(CreateArray, LinksAreRebuiltOnEveryCall) {
    LinkRig rig("http://edc/VIEWBROWSE/1\r\nhttp://edc/VIEWBROWSE/2\r\n");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    ASSERT_EQ(rig.state.browseUrls.size(), 2u);
    rig.work.write("temp0.txt", "http://edc/VIEWBROWSE/3\r\n");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.browseUrls, std::vector<std::string>{"http://edc/VIEWBROWSE/3"});
    EXPECT_EQ(rig.DestLines(), std::vector<std::string>{"http://edc/VIEWBROWSE/3"});
    EXPECT_EQ(rig.state.itemCount, 1);
}

// A listing of n anchors numbered from 1, one per line, for tests where the number of links
// matters more than their content.
std::string Links(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "<A HREF=\"http://edc/VIEWBROWSE&amp;i=" + std::to_string(i) + "\">Image</A>\r\n";
    return text;
}

TEST(CreateArray, StatusPauseAndNoEventPumping) {
    LinkRig rig(Links(57));
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.window.status[2], "URLs Collected: 57");
    EXPECT_EQ(rig.loop.pauses, std::vector<int>{1500});
    EXPECT_EQ(rig.loop.pumps, 0);
    EXPECT_EQ(rig.window.countCaption, "1 of 57");
    EXPECT_EQ(rig.window.progressMin, 0);
    EXPECT_EQ(rig.window.progressMax, 57);
}

TEST(CreateArray, WithoutReadingPausesTheSameStepsTakeNoPause) {
    LinkRig rig(Links(57));
    rig.ctx.readingPauses = false;
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.window.status[2], "URLs Collected: 57");
    EXPECT_TRUE(rig.loop.pauses.empty());
    EXPECT_EQ(rig.window.countCaption, "1 of 57");
    EXPECT_EQ(rig.DestLines().size(), 57u);
}

// The text of both boxes before and after, and the numbers read from them. The indexes are real
// numbers because a box may hold a fraction such as 2.5.
struct RangeCase {
    const char* from;
    const char* to;
    const char* fromAfter;
    const char* toAfter;
    double fromIndex;
    double toIndex;
    const char* caption;
};

class Range : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Range, FromAndToBoxesWith57Links) {
    const RangeCase& c = GetParam();
    LinkRig rig(Links(57));
    rig.window.texts[sg::listing::ListingBox::From] = c.from;
    rig.window.texts[sg::listing::ListingBox::To] = c.to;
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::From], c.fromAfter);
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::To], c.toAfter);
    EXPECT_EQ(rig.state.fromIndex, c.fromIndex);
    EXPECT_EQ(rig.state.toIndex, c.toIndex);
    EXPECT_EQ(rig.window.countCaption, c.caption);
    EXPECT_EQ(rig.window.progressMax, c.toIndex);
}

// An empty upper box or one above the count becomes 57, and a lower box that reads as 0 becomes 1.
// Other texts stay as typed and are read up to the first character that is no part of a number:
// "3abc" is 3, and " 1 2x" is 12 because blanks are skipped. In the upper box "abc" reads as 0 and
// "-4" as -4; neither is raised.
INSTANTIATE_TEST_SUITE_P(
    Cases, Range,
    ::testing::Values(RangeCase{"", "", "1", "57", 1, 57, "1 of 57"},
                      RangeCase{"", "100", "1", "57", 1, 57, "1 of 57"},
                      RangeCase{"", "20", "1", "20", 1, 20, "1 of 20"},
                      RangeCase{"", "abc", "1", "abc", 1, 0, "1 of 0"},
                      RangeCase{"0", "57", "1", "57", 1, 57, "1 of 57"},
                      RangeCase{"abc", "57", "1", "57", 1, 57, "1 of 57"},
                      RangeCase{"2.5", "", "2.5", "57", 2.5, 57, "2.5 of 57"},
                      RangeCase{"3abc", "", "3abc", "57", 3, 57, "3 of 57"},
                      RangeCase{" 1 2x", "-4", " 1 2x", "-4", 12, -4, "12 of -4"}));

TEST(CreateArray, NoLinksGiveZeroCount) {
    for (const char* to : {"", "9"}) {
        LinkRig rig("<HTML></HTML>\r\n");
        rig.window.texts[sg::listing::ListingBox::To] = to;
        sg::listing::CreateArray(rig.ctx, rig.Range());
        EXPECT_EQ(rig.window.status[2], "URLs Collected: 0");
        EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::To], "0");
        EXPECT_EQ(rig.state.toIndex, 0);
        EXPECT_TRUE(rig.state.browseUrls.empty());
        EXPECT_EQ(rig.work.read("dest.txt"), "");
    }
}

TEST(CreateArray, WithoutANormalisedListingFailsNamingIt) {
    ListingRig rig;
    rig.state.workFolder = rig.work.folder();
    try {
        sg::listing::CreateArray(rig.ctx, rig.Range());
        FAIL() << "no failure";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("temp0.txt"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(rig.window.status.empty());
}

TEST(CreateArray, MoreThan32767LinksFail) {
    LinkRig rig(Links(32768));
    rig.window.texts[sg::listing::ListingBox::To] = "5";
    try {
        sg::listing::CreateArray(rig.ctx, rig.Range());
        FAIL() << "no failure";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("32767"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(rig.window.status.empty());          // stopped before the report
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::To], "5");
    EXPECT_FALSE(rig.files.IsOpen(1));
    EXPECT_FALSE(rig.files.IsOpen(2));

    LinkRig full(Links(32767));
    sg::listing::CreateArray(full.ctx, full.Range());
    EXPECT_EQ(full.state.itemCount, 32767);
}

TEST(CreateArray, RangeBeyondARealNumberFails) {
    LinkRig rig(Links(3));
    rig.window.texts[sg::listing::ListingBox::To] = "1e400";
    EXPECT_THROW(sg::listing::CreateArray(rig.ctx, rig.Range()), sg::StepError);
}

TEST(CreateArray, UnwritableLinkFileFails) {
    LinkRig rig(Links(3));
    std::filesystem::create_directory(rig.work.path() / "dest.txt");
    try {
        sg::listing::CreateArray(rig.ctx, rig.Range());
        FAIL() << "no failure";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("dest.txt"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(rig.files.IsOpen(1));
}

} // namespace
