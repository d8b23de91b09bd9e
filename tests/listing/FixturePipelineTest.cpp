// Saved listings through the intake, the link extraction and the naming.
#include <gtest/gtest.h>

#include "ListingRig.h"
#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "state/StepError.h"
#include "support/RunEndedBy.h"

namespace {

using sg::test::ListingRig;

struct FixtureCase {
    const char* file;
    const char* centre;
    const char* host;
    const char* version;
    std::vector<std::string> dest;
    std::vector<std::string> names;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class Fixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Fixture, PipelineGivesLinksAndNames) {
    const FixtureCase& c = GetParam();
    ListingRig rig;
    rig.UseFixture(c.file);
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.ServerText(), c.centre);
    EXPECT_EQ(rig.state.gatewayHost, c.host);
    EXPECT_EQ(rig.state.gatewayVersion, c.version);
    EXPECT_EQ(rig.window.gatewayVerCaption, std::string("EOS Gateway Ver:  ") + c.version);

    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.browseUrls, c.dest);  // no credentials stored
    std::string dest;
    for (const std::string& link : c.dest) dest += link + "\r\n";
    EXPECT_EQ(rig.work.read("dest.txt"), dest);
    EXPECT_EQ(rig.window.status[2], "URLs Collected: " + std::to_string(c.dest.size()));
    EXPECT_EQ(rig.window.countCaption, "1 of " + std::to_string(c.dest.size()));
    ASSERT_TRUE(rig.work.exists("temp.txt"));
    EXPECT_EQ(rig.work.read("temp.txt").find('"'), std::string::npos);

    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_EQ(rig.state.imageNames, c.names);
    EXPECT_EQ(rig.state.itemCount, static_cast<int>(c.names.size()));
    EXPECT_FALSE(rig.work.exists("temp.txt"));
    EXPECT_TRUE(rig.work.exists("temp0.txt"));
}

const char* const kEdc = "http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=";
const char* const kDlr = "https://ims.dfd.dlr.de:8443/cgi-bin/edg?m=VIEWBROWSE&granule=";
const char* const kAsf = "http://imswelcome.asf.alaska.edu:8000/cgi-bin/edg?m=VIEWBROWSE&granule=";

INSTANTIATE_TEST_SUITE_P(
    Listings, Fixture,
    ::testing::Values(
        FixtureCase{"edc-3.6.2-crlf.htm", "EDC", "edcimswww.cr.usgs.gov", "3.6.2",
                    {std::string(kEdc) + "1&sid=EDC", std::string(kEdc) + "2&sid=EDC", std::string(kEdc) + "4&sid=EDC"},
                    {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"}},
        FixtureCase{"dlr-3.1.1-lf.htm", "DLR", "ims.dfd.dlr.de:8443", "3.1.1",
                    {std::string(kDlr) + "LE7193026999245", std::string(kDlr) + "LE7193027002107"},
                    {"20999_095811.jpg", "170402_100145.jpg"}},
        FixtureCase{"asf-3.2.1-crlf.htm", "ASF", "imswelcome.asf.alaska.edu:8000", "3.2.1",
                    {std::string(kAsf) + "1", std::string(kAsf) + "2"},
                    {"190700_211402.jpg", "190700_211426.jpg"}}));

TEST(FixtureCredentials, EdcLinksCarryTheStoredCredentials) {
    ListingRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    rig.StoreCredentials("EDC", "joe", "pa55");
    ASSERT_TRUE(rig.Intake());
    sg::listing::CreateArray(rig.ctx, rig.Range());
    ASSERT_EQ(rig.state.browseUrls.size(), 3u);
    EXPECT_EQ(rig.state.browseUrls[0],
              "http://joe:pa55@edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=1&sid=EDC");
    EXPECT_EQ(rig.work.read("dest.txt").find("joe"), std::string::npos);
    EXPECT_EQ(rig.work.read("dest.txt").find("pa55"), std::string::npos);
    EXPECT_EQ(rig.work.read("temp0.txt").find("pa55"), std::string::npos);
}

TEST(FixtureCredentials, DlrLinksUseHttpsAndHostKeyIms) {
    ListingRig rig;
    rig.UseFixture("dlr-3.1.1-lf.htm");
    rig.StoreCredentials("DLR", "anna", "pw");
    ASSERT_TRUE(rig.Intake());
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.hostKey, "ims");
    ASSERT_EQ(rig.state.browseUrls.size(), 2u);
    EXPECT_EQ(rig.state.browseUrls[1],
              "https://anna:pw@ims.dfd.dlr.de:8443/cgi-bin/edg?m=VIEWBROWSE&granule=LE7193027002107");
}

TEST(FixtureSplit, EmptyCellAtALineEndStaysInTheSplitListing) {
    ListingRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    ASSERT_TRUE(rig.Intake());
    sg::listing::CreateArray(rig.ctx, rig.Range());
    const std::string temp = rig.work.read("temp.txt");
    EXPECT_NE(temp.find("\r\n<td>\xA0</td>\r\n</TR>"), std::string::npos);
    EXPECT_EQ(temp.find("<td>\xA0</td>\r\n<td>"), std::string::npos);
}

TEST(FixtureVersion, UnknownGatewayVersionIsGivenBack) {
    ListingRig rig;
    rig.UseFixture("gsfc-3.6.0-crlf.htm");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.ServerText(), "GSFC");
    EXPECT_EQ(rig.state.gatewayHost, "delenn.gsfc.nasa.gov");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.state.itemCount, 1);
    const std::size_t messagesBefore = rig.window.messages.size();
    const std::optional<sg::listing::ListingError> refused = sg::listing::NameImages(rig.ctx);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, sg::listing::ListingErrorKind::UnknownGatewayVersion);
    EXPECT_EQ(refused->text, "Unknown gateway version");
    // Nothing is shown and nothing ends here: that is the caller's.
    EXPECT_EQ(rig.window.messages.size(), messagesBefore);
    EXPECT_FALSE(rig.window.ended);
    EXPECT_TRUE(rig.work.exists("temp.txt"));
}

// A large listing saved with lone LF line ends is a single line of several
// megabytes; every step must stay linear in it.
TEST(LargeListing, LoneLfListingOfManyScenesIsHandledInOneLine) {
    std::string listing = "<!-- saved from url=(0040)http://edcimswww.cr.usgs.gov/pub/x -->\n<TABLE>\n";
    const int scenes = 20000;
    for (int i = 1; i <= scenes; ++i) {
        listing += "<TR><td><A HREF=\"http://edcimswww.cr.usgs.gov/p?m=VIEWBROWSE&amp;i=" + std::to_string(i) +
                   "\">Image</A></td><td><A href=\"http://edcimswww.cr.usgs.gov/p?m=SAMPLE\">Sample</A></td>"
                   "<td>\xA0</td><td>" + std::to_string(1 + i % 28) + " Mar 2001, 10:" + std::to_string(10 + i % 50) +
                   ":33</td></TR>\n";
    }
    listing += "Created by EOS Data Gateway version 3.6.2<BR>\n";
    ListingRig rig;
    rig.WriteListing(listing);
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.ServerText(), "EDC");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_EQ(rig.state.browseUrls.size(), static_cast<std::size_t>(scenes));
    ASSERT_EQ(rig.state.imageNames.size(), static_cast<std::size_t>(scenes));
    EXPECT_EQ(rig.state.browseUrls.back(), "http://edcimswww.cr.usgs.gov/p?m=VIEWBROWSE&i=20000");
    // The date cells repeat every 700 scenes: every later scene of a time gets its index.
    EXPECT_EQ(rig.state.imageNames[399], "90301_101033.jpg");  // scene 400 is the first of that time
    EXPECT_EQ(rig.state.imageNames.back(), "90301_101033-20000.jpg");
    EXPECT_EQ(rig.state.renamedItems.size(), static_cast<std::size_t>(scenes - 700));
}

} // namespace
