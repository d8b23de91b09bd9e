// The listing read from its bytes into values, and the working procedures'
// files and state against those values.
#include "listing/ListingRead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ListingRig.h"
#include "listing/BrowseLinks.h"
#include "listing/DataCentreTable.h"
#include "listing/DateCells.h"
#include "listing/ImageNaming.h"
#include "listing/LinkCollector.h"
#include "listing/ListingFacts.h"
#include "listing/TagSplitter.h"
#include "state/StepError.h"
#include "support/RunEndedBy.h"

namespace {

using sg::listing::ListingErrorKind;
using sg::test::ListingRig;
using sg::test::ReadFixture;

std::vector<std::string> Links(const sg::listing::ListingRead& read, bool withLogin) {
    std::vector<std::string> links;
    for (std::size_t i = 0; i < read.linkCount; ++i) {
        links.push_back(withLogin ? read.rows[i].link : read.rows[i].linkWithoutLogin);
    }
    return links;
}

std::vector<std::string> Images(const sg::listing::ListingRead& read) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < read.nameCount; ++i) names.push_back(read.rows[i].image);
    return names;
}

// --- The saved listings of tests/fixtures/listings ----------------------------

struct FixtureCase {
    const char* file;
    const char* centre;
    const char* host;
    const char* hostKey;
    const char* version;
    std::vector<std::string> links;
    std::vector<std::string> names;
    std::vector<std::string> dateCells;
    std::optional<ListingErrorKind> error;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class ReadFixtureListing : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ReadFixtureListing, GivesTheCentreVersionAndRows) {
    const FixtureCase& c = GetParam();
    const sg::listing::ListingRead read = sg::listing::ReadListing(ReadFixture(c.file), sg::test::TestHosts());
    EXPECT_EQ(read.centre, c.centre);
    EXPECT_EQ(sg::listing::ServerName(read.centrePosition), read.centre);
    EXPECT_EQ(read.gatewayHost, c.host);
    EXPECT_EQ(read.hostKey, c.hostKey);
    EXPECT_EQ(read.gatewayVersion, c.version);
    EXPECT_EQ(Links(read, false), c.links);
    EXPECT_EQ(Links(read, true), c.links);  // no login given
    EXPECT_EQ(Images(read), c.names);
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < read.nameCount; ++i) cells.push_back(read.rows[i].dateCell);
    EXPECT_EQ(cells, c.dateCells);
    EXPECT_EQ(read.rows.size(), std::max(c.links.size(), c.names.size()));
    EXPECT_TRUE(read.renamedItems.empty());
    EXPECT_EQ(read.offGateway, 0);
    ASSERT_EQ(read.error.has_value(), c.error.has_value());
    if (c.error) { EXPECT_EQ(read.error->kind, *c.error); }
}

const char* const kEdc = "http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=";
const char* const kDlr = "https://ims.dfd.dlr.de:8443/cgi-bin/edg?m=VIEWBROWSE&granule=";
const char* const kAsf = "http://imswelcome.asf.alaska.edu:8000/cgi-bin/edg?m=VIEWBROWSE&granule=";

INSTANTIATE_TEST_SUITE_P(
    Listings, ReadFixtureListing,
    ::testing::Values(
        FixtureCase{"edc-3.6.2-crlf.htm", "EDC", "edcimswww.cr.usgs.gov", "edc", "3.6.2",
                    {std::string(kEdc) + "1&sid=EDC", std::string(kEdc) + "2&sid=EDC", std::string(kEdc) + "4&sid=EDC"},
                    {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"},
                    {"15 Jan 2000, 10:22:33", "5 Jan 2000, 10:22:57", "30 Oct 2001, 10:28:05"},
                    std::nullopt},
        FixtureCase{"dlr-3.1.1-lf.htm", "DLR", "ims.dfd.dlr.de:8443", "ims", "3.1.1",
                    {std::string(kDlr) + "LE7193026999245", std::string(kDlr) + "LE7193027002107"},
                    {"20999_095811.jpg", "170402_100145.jpg"},
                    {"2 Sep 1999, 09:58:11", "17 Apr 2002, 10:01:45.5"},
                    std::nullopt},
        FixtureCase{"asf-3.2.1-crlf.htm", "ASF", "imswelcome.asf.alaska.edu:8000", "imswelcome", "3.2.1",
                    {std::string(kAsf) + "1", std::string(kAsf) + "2"},
                    {"190700_211402.jpg", "190700_211426.jpg"},
                    {"19 Jul 2000, 21:14:02", "19 Jul 2000, 21:14:26"},
                    std::nullopt},
        FixtureCase{"gsfc-3.6.0-crlf.htm", "GSFC", "delenn.gsfc.nasa.gov", "delenn", "3.6.0",
                    {"http://delenn.gsfc.nasa.gov/cgi-bin/edg?m=VIEWBROWSE&granule=9"}, {}, {},
                    ListingErrorKind::UnknownGatewayVersion}));

// --- Errors as values -------------------------------------------------------

std::string RepeatLines(const std::string& line, int times) {
    std::string text;
    text.reserve(line.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

const std::string kEdcFirstLine = "<!-- saved from url=(0029)http://edcimswww.cr.usgs.gov/ -->\r\n";
const std::string kVersion362 = "Created by EOS Data Gateway version 3.6.2<BR>\r\n";
const std::string kScene = "<A HREF=\"http://edcimswww.cr.usgs.gov/q?m=VIEWBROWSE&amp;i=1\">Image</A>\r\n"
                           "<td>Sample</td>\r\n<td>x</td>\r\n<td>15 Jan 2000, 10:22:33</td>\r\n";

struct ErrorCase {
    const char* what;
    std::string listing;
    ListingErrorKind kind;
    const char* text;
    std::size_t links;
    std::size_t names;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class ReadListingError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadListingError, StopsWithItsKindAndKeepsWhatCameBefore) {
    const ErrorCase& c = GetParam();
    const sg::listing::ListingRead read = sg::listing::ReadListing(c.listing, sg::test::TestHosts());
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->kind, c.kind);
    EXPECT_EQ(read.error->text, c.text);
    EXPECT_EQ(read.linkCount, c.links);
    EXPECT_EQ(read.nameCount, c.names);
    EXPECT_EQ(read.rows.size(), std::max(c.links, c.names));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadListingError,
    ::testing::Values(
        ErrorCase{"empty", "", ListingErrorKind::EmptyListing, "the listing is empty: it has no first line", 0, 0},
        ErrorCase{"unknown version", kEdcFirstLine + kScene + "Created by EOS Data Gateway version 3.6.0<BR>\r\n",
                  ListingErrorKind::UnknownGatewayVersion, "Unknown gateway version", 1, 0},
        ErrorCase{"no version line", kEdcFirstLine + kScene, ListingErrorKind::UnknownGatewayVersion,
                  "Unknown gateway version", 1, 0},
        ErrorCase{"ends after a marker", kEdcFirstLine + kScene + "<td>Sample</td>\r\n" + kVersion362,
                  ListingErrorKind::EndsAfterMarker,
                  "the file ends 1 line(s) after a date-cell marker, before the date cell", 1, 1},
        ErrorCase{"too many links",
                  kEdcFirstLine + RepeatLines("<A HREF=\"http://edc/VIEWBROWSE/1\">Image</A>\r\n", 32768) + kVersion362,
                  ListingErrorKind::TooManyLinks, "the listing holds more than 32767 browse links", 32767, 0},
        ErrorCase{"too many names",
                  kEdcFirstLine + RepeatLines("<td>Sample</td>\r\n<td>x</td>\r\n<td>5 Jan 2000, 10:22:33</td>\r\n", 32768) +
                      kVersion362,
                  ListingErrorKind::TooManyNames, "the listing holds more than 32767 image names", 0, 32767}));

TEST(ReadListing, ACentreWithoutAGatewayHostOrPatternMatchIsRead) {
    // JPL has no gateway host; a first line of no centre is "undetermined".
    const sg::listing::ListingRead jpl = sg::listing::ReadListing("http://ims.jpl.nasa.gov/\r\n" + kScene + kVersion362, sg::test::TestHosts());
    EXPECT_EQ(jpl.centre, "JPL");
    EXPECT_EQ(jpl.gatewayHost, "");
    EXPECT_EQ(jpl.hostKey, "");
    const sg::listing::ListingRead none = sg::listing::ReadListing("<HTML>\r\n" + kScene + kVersion362, sg::test::TestHosts());
    EXPECT_EQ(none.centre, "undetermined");
    EXPECT_EQ(none.centrePosition, sg::listing::kUndeterminedPosition);
    EXPECT_EQ(none.gatewayHost, "");
    EXPECT_FALSE(none.error);
    EXPECT_EQ(Images(none), std::vector<std::string>{"150100_102233.jpg"});
}

TEST(ReadListing, TheLoginGoesPercentEncodedOnlyIntoLinksToTheGateway) {
    const std::string listing = kEdcFirstLine + kScene +
                                "<A HREF=\"http://elsewhere.example/q?m=VIEWBROWSE&amp;i=2\">Image</A>\r\n" + kVersion362;
    const sg::listing::ListingRead read = sg::listing::ReadListing(listing, sg::test::TestHosts(), sg::listing::ListingLogin{"an na", "p@ss"});
    ASSERT_EQ(read.linkCount, 2u);
    EXPECT_EQ(read.rows[0].link, "http://an%20na:p%40ss@edcimswww.cr.usgs.gov/q?m=VIEWBROWSE&i=1");
    EXPECT_EQ(read.rows[0].linkWithoutLogin, "http://edcimswww.cr.usgs.gov/q?m=VIEWBROWSE&i=1");
    EXPECT_EQ(read.rows[1].link, "http://elsewhere.example/q?m=VIEWBROWSE&i=2");
    EXPECT_EQ(read.offGateway, 1);
    // Half a login is none.
    const sg::listing::ListingRead half = sg::listing::ReadListing(listing, sg::test::TestHosts(), sg::listing::ListingLogin{"anna", ""});
    EXPECT_EQ(Links(half, true), Links(half, false));
    EXPECT_EQ(half.offGateway, 0);
}

TEST(ReadListing, CoincidingNamesAreMadeDistinct) {
    const sg::listing::ListingRead read = sg::listing::ReadListing(kEdcFirstLine + kScene + kScene + kVersion362, sg::test::TestHosts());
    EXPECT_EQ(Images(read), (std::vector<std::string>{"150100_102233.jpg", "150100_102233-2.jpg"}));
    EXPECT_EQ(read.renamedItems, std::vector<int>{2});
    EXPECT_EQ(read.rows[1].dateCell, "15 Jan 2000, 10:22:33");
}

// --- The steps one by one ---------------------------------------------------

TEST(ListingFacts, FirstLineRunsToTheFirstCr) {
    EXPECT_FALSE(sg::listing::FirstLine(""));
    EXPECT_EQ(sg::listing::FirstLine("a\nb\r\nc"), "a\nb");
    EXPECT_EQ(sg::listing::FirstLine("\r\nx"), "");
    EXPECT_EQ(sg::listing::FirstLine("no end"), "no end");
    EXPECT_FALSE(sg::listing::ListingCentre("", sg::test::TestHosts()));
    EXPECT_EQ(sg::listing::ListingCentre("<HTML>\nhttp://edcimswww.cr.usgs.gov/\n", sg::test::TestHosts()), 2);
}

TEST(ListingFacts, DetectedGatewayHostByCentre) {
    const sg::HostsConfig hosts = sg::test::TestHosts();
    EXPECT_EQ(sg::listing::DetectedGatewayHost(1, hosts), std::optional<std::string>("ims.dfd.dlr.de:8443"));
    EXPECT_EQ(sg::listing::DetectedGatewayHost(5, hosts), std::optional<std::string>(""));  // JPL
    EXPECT_EQ(sg::listing::DetectedGatewayHost(sg::listing::kUndeterminedPosition, hosts), std::nullopt);
}

TEST(ListingFacts, VersionLinesFedInBlocksGiveTheWholeListingsVersions) {
    const std::string normalised = "x\r\nCreated by EOS Data Gateway version 3.6.2<BR>\r\ny\r\n"
                                   "<P>Created by EOS Data Gateway version 3.6 .1 </P><BR>\r\n";
    EXPECT_EQ(sg::listing::GatewayVersions(normalised), (std::vector<std::string>{"3.6.2", "<P>3.6.1</P>"}));
    // Blocks of whole lines, as line reading in bulk gives them.
    sg::listing::VersionLineScan scan;
    for (const char* block : {"x\r\nCreated by EOS Data Gateway version 3.6.2<BR>\r\n", "y\r\n",
                              "<P>Created by EOS Data Gateway version 3.6 .1 </P><BR>\r\n"}) {
        scan.Feed(block);
    }
    EXPECT_EQ(scan.Versions(), sg::listing::GatewayVersions(normalised));
    EXPECT_TRUE(sg::listing::GatewayVersions("no version\r\n").empty());
}

TEST(DateCells, RuleByWholeVersion) {
    for (const char* v : {"3.6.2", "3.6.1", "3.6"}) {
        ASSERT_TRUE(sg::listing::DateCellRuleFor(v)) << v;
        EXPECT_EQ(sg::listing::DateCellRuleFor(v)->marker, ">Sample<");
        EXPECT_EQ(sg::listing::DateCellRuleFor(v)->distance, 2);
    }
    for (const char* v : {"3.1.1", "3.2.1"}) {
        ASSERT_TRUE(sg::listing::DateCellRuleFor(v)) << v;
        EXPECT_EQ(sg::listing::DateCellRuleFor(v)->marker, "Request Sample Image");
        EXPECT_EQ(sg::listing::DateCellRuleFor(v)->distance, 4);
    }
    for (const char* v : {"", "3.6.0", "3.6.2 ", "<P>3.6.2"}) EXPECT_FALSE(sg::listing::DateCellRuleFor(v)) << v;
    const sg::listing::ImageNameList unknown = sg::listing::CollectImageNameList("<td>Sample</td>\r\nx\r\n<td>1 Jan 2000, 1:2:3</td>\r\n", "3.0");
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->kind, ListingErrorKind::UnknownGatewayVersion);
    EXPECT_TRUE(unknown.names.empty());
}

// --- The working procedures write what the values hold ------------------------

// A listing of `scenes` scenes in the fixtures' form with the line end `eol`:
// split links, empty cells, coinciding times and a grey ftp row.
std::string GeneratedListing(int scenes, const char* eol) {
    std::string listing = std::string("<!-- saved from url=(0040)http://edcimswww.cr.usgs.gov/pub/x -->") + eol + "<TABLE>" + eol;
    for (int i = 1; i <= scenes; ++i) {
        const std::string n = std::to_string(i);
        listing += std::string("<TR>") + eol + "<td><A " + eol + "            href=\"http://edcimswww.cr.usgs.gov/p?m=VIEWBROWSE&amp;i=" + n +
                   "\">Image</A></td>" + eol + "<td><A href=\"http://edcimswww.cr.usgs.gov/p?m=SAMPLE\">Sample</A></td><td>\xA0</td><td>" +
                   std::to_string(1 + i % 5) + " Mar 2001, 10:22:33</td>" + eol + "<td>\xA0</td>" + eol + "</TR>" + eol;
        if (i % 7 == 0) listing += std::string("<td><IMG src=item-ftp-grey.gif>Sample</td>") + eol;
    }
    return listing + "Created by EOS Data Gateway version 3.6.2<BR>" + eol;
}

struct ProcedureCase {
    std::string name;
    std::string listing;
    std::size_t buffer;  // of the file channels: blocks of lines of every size
    bool login;
};

void PrintTo(const ProcedureCase& c, std::ostream* os) { *os << c.name << " buffer " << c.buffer; }

class ProceduresMatchTheValues : public ::testing::TestWithParam<ProcedureCase> {};

TEST_P(ProceduresMatchTheValues, ByteForByte) {
    const ProcedureCase& c = GetParam();
    ListingRig rig(c.buffer);
    rig.WriteListing(c.listing);
    if (c.login) {
        for (const char* centre : {"EDC", "DLR", "ASF", "GSFC"}) rig.StoreCredentials(centre, "joe", "p@ss");
    }
    ASSERT_TRUE(rig.Intake());
    const sg::listing::ListingRead read = sg::listing::ReadListing(c.listing, rig.hosts,
                                                 c.login ? sg::listing::ListingLogin{"joe", "p@ss"} : sg::listing::ListingLogin{});
    const std::string normalised = sg::listing::NormalisedListing(c.listing);
    EXPECT_EQ(rig.work.read("temp0.txt"), normalised);
    EXPECT_EQ(rig.window.ServerText(), read.centre);
    EXPECT_EQ(rig.state.gatewayHost, read.gatewayHost);
    EXPECT_EQ(rig.state.gatewayVersion, read.gatewayVersion);

    sg::listing::CreateArray(rig.ctx, rig.Range());
    EXPECT_EQ(rig.work.read("temp.txt"), sg::listing::SplitIntoTags(normalised));
    std::string dest;
    for (const std::string& link : Links(read, false)) dest += link + "\r\n";
    EXPECT_EQ(rig.work.read("dest.txt"), dest);
    EXPECT_EQ(rig.state.browseUrls, Links(read, true));
    EXPECT_EQ(rig.state.hostKey, read.hostKey);

    if (read.error && read.error->kind == ListingErrorKind::UnknownGatewayVersion) {
        const std::optional<sg::listing::ListingError> refused = sg::listing::NameImages(rig.ctx);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->kind, ListingErrorKind::UnknownGatewayVersion);
        EXPECT_EQ(refused->text, read.error->text);
        EXPECT_TRUE(rig.work.exists("temp.txt"));
        return;
    }
    EXPECT_FALSE(sg::listing::NameImages(rig.ctx));
    EXPECT_EQ(rig.state.imageNames, Images(read));
    EXPECT_EQ(rig.state.renamedItems, read.renamedItems);
    ASSERT_EQ(rig.state.dateCells.size(), read.nameCount);
    for (std::size_t i = 0; i < read.nameCount; ++i) EXPECT_EQ(rig.state.dateCells[i], read.rows[i].dateCell);
    EXPECT_FALSE(read.error);
}

std::vector<ProcedureCase> ProcedureCases() {
    std::vector<ProcedureCase> cases;
    for (const char* file : {"edc-3.6.2-crlf.htm", "dlr-3.1.1-lf.htm", "asf-3.2.1-crlf.htm", "gsfc-3.6.0-crlf.htm"}) {
        for (const bool login : {false, true}) cases.push_back({file, ReadFixture(file), sg::FileChannels::kDefaultBufferSize, login});
    }
    for (const std::size_t buffer : {std::size_t(7), std::size_t(256), sg::FileChannels::kDefaultBufferSize}) {
        cases.push_back({"generated CR LF", GeneratedListing(300, "\r\n"), buffer, true});
        cases.push_back({"generated LF", GeneratedListing(300, "\n"), buffer, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Listings, ProceduresMatchTheValues, ::testing::ValuesIn(ProcedureCases()));

} // namespace
