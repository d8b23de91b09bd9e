#include "listing/DataCentreTable.h"

#include <gtest/gtest.h>

#include "ListingRig.h"
#include "state/HostsConfig.h"

namespace {

struct DetectionCase {
    const char* firstLine;
    const char* expected;
};

class DetectionOrder : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectionOrder, FirstMatchingCentreInTestOrderDecides) {
    const sg::HostsConfig hosts = sg::test::TestHosts();
    const int position = sg::listing::DetectDataCentre(GetParam().firstLine, hosts);
    EXPECT_STREQ(sg::listing::ServerName(position), GetParam().expected) << GetParam().firstLine;
}

// The first line in pieces of every size, patterns spanning them: the same centre.
TEST_P(DetectionOrder, PiecesOfTheLineGiveTheSameCentre) {
    const sg::HostsConfig hosts = sg::test::TestHosts();
    const std::string_view line = GetParam().firstLine;
    const int whole = sg::listing::DetectDataCentre(line, hosts);
    for (std::size_t size = 1; size <= line.size(); ++size) {
        sg::listing::CentreDetector detector(hosts);
        for (std::size_t at = 0; at < line.size() && !detector.Decided(); at += size) {
            detector.Feed(line.substr(at, size));
            detector.Feed("");
        }
        EXPECT_EQ(detector.Position(), whole) << line << " in pieces of " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectionOrder,
    ::testing::Values(
        DetectionCase{"<!-- saved from url=(0040)http://edcimswww.cr.usgs.gov/pub/x -->", "EDC"},
        DetectionCase{"http://imswelcome.asf.alaska.edu:8000/cgi-bin", "ASF"},
        // ASF's host without its port is not ASF's pattern.
        DetectionCase{"http://imswelcome.asf.alaska.edu/cgi-bin", "undetermined"},
        DetectionCase{"https://ims.dfd.dlr.de:8443/edg", "DLR"},
        DetectionCase{"https://ims.dfd.dlr.de/edg", "undetermined"},
        DetectionCase{"http://eos.jpl.nasa.gov/", "JPL"},
        DetectionCase{"http://redhook.larc.nasa.gov/", "LARC"},
        DetectionCase{"http://www.nasaweb.co.il/", "EOSDIS"},
        DetectionCase{"http://nsidc.org/", "NSIDC"},
        DetectionCase{"http://delenn.gsfc.nasa.gov/", "GSFC"},
        // Order: JPL before LARC, EDC before NSIDC, EDC before ASF, LARC before EOSDIS,
        // NSIDC before GSFC, DLR before JPL.
        DetectionCase{"http://larc.example/jpl/", "JPL"},
        DetectionCase{"http://edcimswww.cr.usgs.gov/?mirror=nsidc", "EDC"},
        DetectionCase{"imswelcome.asf.alaska.edu:8000 edcimswww.cr.usgs.gov", "EDC"},
        DetectionCase{"nasaweb larc", "LARC"},
        DetectionCase{"delenn.gsfc.nasa.gov nsidc", "NSIDC"},
        DetectionCase{"jpl ims.dfd.dlr.de:8443", "DLR"},
        // Case-sensitive.
        DetectionCase{"http://EDCIMSWWW.CR.USGS.GOV/", "undetermined"},
        DetectionCase{"http://eos.JPL.nasa.gov/", "undetermined"},
        DetectionCase{"", "undetermined"}));

TEST(DataCentreTable, ConfiguredHostsDecideTheHostPatterns) {
    sg::HostsConfig hosts = sg::test::TestHosts();
    hosts.gateways["EDC"] = "edc.gateway.localhost:8080";
    EXPECT_STREQ(sg::listing::ServerName(sg::listing::DetectDataCentre("http://edc.gateway.localhost:8080/x", hosts)), "EDC");
    EXPECT_STREQ(sg::listing::ServerName(sg::listing::DetectDataCentre("http://edcimswww.cr.usgs.gov/x", hosts)), "undetermined");
}

TEST(DataCentreTable, EmptyConfiguredHostNeverMatches) {
    sg::HostsConfig hosts = sg::test::TestHosts();
    hosts.gateways["EDC"] = "";
    hosts.gateways["ASF"] = "";
    hosts.gateways.erase("DLR");
    hosts.gateways["GSFC"] = "";
    EXPECT_EQ(sg::listing::DetectDataCentre("http://somewhere.example/", hosts), sg::listing::kUndeterminedPosition);
    EXPECT_STREQ(sg::listing::ServerName(sg::listing::DetectDataCentre("http://nsidc.org/", hosts)), "NSIDC");
}

TEST(DataCentreTable, ServerListNamesByPosition) {
    const char* expected[] = {"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC", "undetermined"};
    for (int i = 0; i <= 8; ++i) EXPECT_STREQ(sg::listing::ServerName(i), expected[i]) << i;
    EXPECT_STREQ(sg::listing::ServerName(9), "");
    EXPECT_STREQ(sg::listing::ServerName(-1), "");
}

TEST(DataCentreTable, HostKeysByServerName) {
    const std::pair<const char*, const char*> keys[] = {
        {"ASF", "imswelcome"}, {"DLR", "ims"},   {"EDC", "edc"},      {"GSFC", "delenn"},
        {"EOSDIS", "www"},     {"NSIDC", "nsidc"}, {"LARC", "redhook"}};
    for (const auto& [name, key] : keys) {
        ASSERT_TRUE(sg::listing::HostKeyFor(name).has_value()) << name;
        EXPECT_EQ(*sg::listing::HostKeyFor(name), key) << name;
    }
    EXPECT_FALSE(sg::listing::HostKeyFor("JPL").has_value());
    EXPECT_FALSE(sg::listing::HostKeyFor("undetermined").has_value());
    EXPECT_FALSE(sg::listing::HostKeyFor("edc").has_value());
}

TEST(DataCentreTable, SchemeIsHttpsOnlyForHostKeyIms) {
    EXPECT_STREQ(sg::listing::LinkScheme("ims"), "https://");
    EXPECT_STREQ(sg::listing::LinkScheme("IMS"), "http://");
    EXPECT_STREQ(sg::listing::LinkScheme("imswelcome"), "http://");
    EXPECT_STREQ(sg::listing::LinkScheme(""), "http://");
}

} // namespace
