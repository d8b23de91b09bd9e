// The demo gateway program itself, over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BasicAuth.h"
#include "DemoGateway.h"
#include "LogQueries.h"
#include "Switchboard.h"
#include "support/TempDir.h"

namespace sg::test::e2e {
namespace {

const std::string kGranule = "LE7008004199918250";
const std::string kOther = "LE7015007199918350";
// Built from kGranule, which must stay above it: constants of one file are initialized in the
// order they are written.
const std::string kBrowseTarget = "/cgi-bin/edg?m=VIEWBROWSE&granule=" + kGranule + "&sid=EDC";

// The default password is the one the fixture starts the gateway with; another one gives a
// well-formed header that must be refused.
std::string Login(const std::string& password = "secret") {
    return "Basic " + demo::Base64Encode("demo:" + password);
}

// Gives the text between the tags, or "" when either is missing. Only upper-case tags are found,
// and 7 is the length of "<TITLE>".
std::string TitleOf(const std::string& html) {
    auto start = html.find("<TITLE>");
    auto end = html.find("</TITLE>");
    if (start == std::string::npos || end == std::string::npos) return "";
    return html.substr(start + 7, end - start - 7);
}

// The image path taken as the batch takes it: the first line holding
// "imswww-usr", from its 12th character up to and including ".jpg".
std::string ImagePathOf(const std::string& page) {
    std::size_t start = 0;
    while (start < page.size()) {
        // Either character ends a line, so CR LF gives an extra empty line in between, which
        // matches nothing and is passed over.
        auto end = page.find_first_of("\r\n", start);
        std::string line = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find("imswww-usr") != std::string::npos) {
            // The path starts at index 11, so a ".jpg" before that cannot end it, and for small
            // positions the unsigned length below would wrap around.
            auto jpg = line.find(".jpg");
            if (jpg == std::string::npos || jpg < 11) return "";
            // For "/imswww-usr/browse/LE7008004199918250.jpg" starting at index 11, ".jpg" is
            // found at 48, and 48 + 4 - 11 = 41 is the length of the whole path.
            return line.substr(11, jpg + 4 - 11);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

class DemoGatewayTest : public ::testing::Test {
protected:
    // Declared before the gateway because members are built in this order and destroyed in
    // reverse: the gateway needs the folder's path at its start and is stopped before temp goes.
    sg::test::TempDir temp;
    DemoGateway gateway{temp.path(), "demo", "secret"};
};

TEST_F(DemoGatewayTest, BrowsePageChallengesWithoutOrWithWrongCredentials) {
    // No header at all, a readable header with the wrong password, and one that is not Base64 must
    // all get the same challenge and sign-in page.
    for (const std::string& auth : {std::string(), Login("wrong"), std::string("Basic !!notbase64")}) {
        Reply r = gateway.Get("edcimswww.localhost", kBrowseTarget, auth);
        EXPECT_EQ(r.status, 401) << auth;
        EXPECT_EQ(r.wwwAuthenticate, "Basic realm=\"EOS Data Gateway\"");
        EXPECT_EQ(TitleOf(r.body), "EOS Data Gateway: EOS Data Gateway Sign-in");
    }
}

TEST_F(DemoGatewayTest, BrowsePageHoldsTheImageLineAndTheImageNeedsNoCredentials) {
    Reply page = gateway.Get("edcimswww.localhost", kBrowseTarget, Login());
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(TitleOf(page.body), "EOS Data Gateway: Browse Product");
    const std::string path = ImagePathOf(page.body);
    EXPECT_EQ(path, "/imswww-usr/browse/" + kGranule + ".jpg");

    // Sent without an authorization argument, so a 200 here shows that the image is open although
    // its page is not.
    Reply image = gateway.Get("edcimswww.localhost", path);
    ASSERT_EQ(image.status, 200);
    EXPECT_EQ(image.contentType, "image/jpeg");
    ASSERT_GT(image.body.size(), 1000u);
    // A JPEG file starts with the bytes FF D8 FF and ends with FF D9, so this checks both ends of
    // the image.
    EXPECT_EQ(image.body.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(image.body.substr(image.body.size() - 2), "\xFF\xD9");
    EXPECT_EQ(gateway.Get("edcimswww.localhost", path).body, image.body);  // the same bytes every time
    EXPECT_NE(gateway.ImageOf(kOther), image.body);                       // and its own per scene
}

TEST_F(DemoGatewayTest, ResetPageTitleFollowsTheSwitch) {
    EXPECT_EQ(TitleOf(gateway.Get("landsat7.localhost", "/").body), "USGS Landsat Project - Landsat 7 Home page");
    // This switch stays on until it is set back to 0, unlike the counted ones, which wear off with
    // use.
    ASSERT_EQ(gateway.Control("short-title=1").status, 200);
    EXPECT_EQ(TitleOf(gateway.Get("landsat7.localhost", "/").body), "USGS Landsat Project");
    ASSERT_EQ(gateway.Control("short-title=0").status, 200);
    EXPECT_EQ(TitleOf(gateway.Get("landsat7.localhost", "/").body), "USGS Landsat Project - Landsat 7 Home page");
}

TEST_F(DemoGatewayTest, CompletedSwitchAnswersTheNextBrowsePagesOnly) {
    ASSERT_EQ(gateway.Control("completed=2").status, 200);
    // A challenge does not use up the switch.
    EXPECT_EQ(gateway.Get("edcimswww.localhost", kBrowseTarget).status, 401);
    // The count of 2 covers this answer and the next one; the third request gets the product page
    // again.
    EXPECT_EQ(TitleOf(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).body),
              "EOS Data Gateway: Browse Completed");
    EXPECT_EQ(TitleOf(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).body),
              "EOS Data Gateway: Browse Completed");
    EXPECT_EQ(TitleOf(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).body),
              "EOS Data Gateway: Browse Product");
}

TEST_F(DemoGatewayTest, FaultSwitchesHitTheNextRequestOfTheirKind) {
    // Three faults are queued at once. The two page faults are taken by browse pages in the order
    // given, while the image fault waits for the first image request, even though it was named
    // first.
    ASSERT_EQ(gateway.Control("fault=image:truncated&fault=page:500&fault=page:redirect-host").status, 200);
    EXPECT_EQ(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).status, 500);
    Reply redirect = gateway.Get("edcimswww.localhost", kBrowseTarget, Login());
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.location, "http://elsewhere.localhost:" + std::to_string(gateway.Port()) + kBrowseTarget);
    // Both page faults are used up by now, and the image fault still pending does not touch a
    // page.
    EXPECT_EQ(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).status, 200);

    // The cut reply still has status 200, since ImageOf throws on any other.
    const std::string whole = gateway.ImageOf(kOther);  // takes the truncation
    const std::string again = gateway.ImageOf(kOther);
    // The first reply must be exactly the first half of the image, rounded down: 1001 bytes would
    // be cut to 500.
    EXPECT_EQ(whole, again.substr(0, again.size() / 2));
    EXPECT_EQ(gateway.Control("fault=nonsense").status, 400);
}

TEST_F(DemoGatewayTest, TrailingBytesSwitchFollowsTheNextImageWithALineEndAndPadding) {
    const std::string image = gateway.ImageOf(kOther);
    ASSERT_EQ(gateway.Control("fault=image:trailing-bytes").status, 200);
    const std::string trailed = gateway.ImageOf(kOther);
    EXPECT_EQ(trailed, image + demo::kTrailingBytes);
    // The line end is also checked as a literal, so a change to the shared constant that drops it
    // fails here.
    EXPECT_EQ(trailed.substr(image.size(), 2), "\r\n");
    EXPECT_EQ(gateway.ImageOf(kOther), image);  // the switch is used up
}

// Waits, generously, until the gateway answers the reset page again.
bool ListensAgain(const DemoGateway& gateway) {
    // The outages in these tests last 4 seconds, so 60 leaves ample room on a slow machine. While
    // the port is closed Get gives -1 and the loop goes on; on giving up, the caller reports the
    // failure with the gateway's error output.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (gateway.Get("landsat7.localhost", "/").status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST_F(DemoGatewayTest, OutageRefusesConnectionsThenListensOnTheSamePortAgain) {
    // The listener is closed by the time the answer arrives: the very next
    // request is refused, however soon it comes.
    ASSERT_EQ(gateway.Control("outage=4").status, 200);
    // -1 means that no response came at all, as opposed to an error page from a gateway that is
    // still listening.
    EXPECT_EQ(gateway.Get("landsat7.localhost", "/").status, -1);
    EXPECT_TRUE(ListensAgain(gateway)) << gateway.ErrorOutput();
}

TEST_F(DemoGatewayTest, OutageAfterResetRefusesTheRequestRightAfterTheWholeResetPage) {
    ASSERT_EQ(gateway.Control("outage-after-reset=4").status, 200);
    // A browse page does not set off the outage; only the reset page does.
    EXPECT_EQ(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).status, 200);  // not yet
    const Reply reset = gateway.Get("landsat7.localhost", "/");
    ASSERT_EQ(reset.status, 200);
    EXPECT_EQ(TitleOf(reset.body), "USGS Landsat Project - Landsat 7 Home page");
    // The closing tag shows that the page was sent to its end before the listener closed.
    EXPECT_NE(reset.body.find("</HTML>"), std::string::npos) << reset.body;
    EXPECT_EQ(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).status, -1);
    EXPECT_TRUE(ListensAgain(gateway)) << gateway.ErrorOutput();
    // ListensAgain has already loaded the reset page once. This load and the browse page after it
    // would meet a second outage if the switch were still set.
    EXPECT_EQ(gateway.Get("landsat7.localhost", "/").status, 200);  // used up
    EXPECT_EQ(gateway.Get("edcimswww.localhost", kBrowseTarget, Login()).status, 200);
}

TEST_F(DemoGatewayTest, RequestLogHasOneLinePerRequestWithItsAuthorization) {
    gateway.Get("edcimswww.localhost", kBrowseTarget, Login());
    gateway.Get("landsat7.localhost", "/");
    const auto log = gateway.LogLines();
    ASSERT_EQ(log.size(), 2u);
    ASSERT_EQ(log[0].size(), 6u);
    ASSERT_EQ(log[1].size(), 6u);
    // Only the first five fields can be compared exactly; the sixth is a time and differs from run
    // to run. These requests are logged as coming from "fetcher", and "-" stands for a request
    // without credentials.
    EXPECT_EQ(std::vector<std::string>(log[0].begin(), log[0].begin() + 5),
              (std::vector<std::string>{"GET", gateway.HostPort("edcimswww.localhost"), kBrowseTarget, "fetcher",
                                        Login()}));
    EXPECT_EQ(std::vector<std::string>(log[1].begin(), log[1].begin() + 5),
              (std::vector<std::string>{"GET", gateway.HostPort("landsat7.localhost"), "/", "fetcher", "-"}));
    EXPECT_LE(std::stod(log[0][5]), std::stod(log[1][5]));  // arrival times, in order
}

TEST_F(DemoGatewayTest, UnknownHostsAndPathsGetAnHtmlNotFound) {
    EXPECT_EQ(gateway.Get("somewhere.localhost", "/").status, 404);
    // A path with ".." in it must be answered like an unknown one, even though it begins with the
    // browse folder.
    EXPECT_EQ(gateway.Get("edcimswww.localhost", "/imswww-usr/browse/../x.jpg").status, 404);
    EXPECT_EQ(gateway.Get("landsat7.localhost", "/other").status, 404);
}

} // namespace
} // namespace sg::test::e2e
