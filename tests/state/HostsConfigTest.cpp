/*
 * Tests how the host settings are put together: LoadHostsConfig starts from built-in defaults and
 * lets a hosts.ini replace single values. A missing, unreadable or empty file therefore yields the
 * defaults, and a partial file changes only the keys it names. Only known keys under their own
 * section count. The expected maps below are shared by the tests and copied before being altered.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "state/HostsConfig.h"
#include "support/TempDir.h"

namespace {

using sg::HostsConfig;

// JPL is listed here with no host, yet has no entry at all in the welcome map, so the two maps
// differ in their keys and not just in ports.
const std::map<std::string, std::string> kDefaultGateways = {
    {"ASF", "imswelcome.asf.alaska.edu:8000"}, {"DLR", "ims.dfd.dlr.de:8443"},
    {"EDC", "edcimswww.cr.usgs.gov"},          {"EOSDIS", "www.nasaweb.co.il"},
    {"GSFC", "delenn.gsfc.nasa.gov"},          {"JPL", ""},
    {"LARC", "redhook.larc.nasa.gov"},         {"NSIDC", "nsidc.org"},
};
const std::map<std::string, std::string> kDefaultWelcome = {
    {"ASF", "imswelcome.asf.alaska.edu"}, {"DLR", "ims.dfd.dlr.de"},
    {"EDC", "edcimswww.cr.usgs.gov"},     {"EOSDIS", "www.nasaweb.co.il"},
    {"GSFC", "delenn.gsfc.nasa.gov"},     {"LARC", "redhook.larc.nasa.gov"},
    {"NSIDC", "nsidc.org"},
};

void ExpectDefaults(const HostsConfig& c) {
    // Whole maps are compared, so a surplus key fails as surely as a wrong host.
    EXPECT_EQ(c.gateways, kDefaultGateways);
    EXPECT_EQ(c.welcome, kDefaultWelcome);
    EXPECT_EQ(c.resetPageUrl, "http://landsat7.usgs.gov");
    EXPECT_EQ(c.author, "scenegrab.example.org");
    EXPECT_EQ(c.browser, "");
}

TEST(HostsConfig, Defaults) {
    HostsConfig c = HostsConfig::Defaults();
    ExpectDefaults(c);
    for (const auto& [name, host] : kDefaultGateways) EXPECT_EQ(c.Gateway(name), host) << name;
    for (const auto& [name, host] : kDefaultWelcome) EXPECT_EQ(c.Welcome(name), host) << name;
    // A name that is not in the map gives an empty string, not an error.
    EXPECT_EQ(c.Gateway("undetermined"), "");
    EXPECT_EQ(c.Gateway("edc"), "");  // names are exact
    EXPECT_EQ(c.Welcome("JPL"), "");
    EXPECT_EQ(c.Welcome("Nowhere"), "");
}

TEST(HostsConfig, MissingOrUnreadableFileGivesDefaults) {
    sg::test::TempDir dir;
    ExpectDefaults(sg::LoadHostsConfig(dir.path() / "hosts.ini"));
    // This path exists but cannot be read as a file; it is handled like a missing one.
    ExpectDefaults(sg::LoadHostsConfig(dir.path()));  // a folder
    dir.write("empty.ini", "");
    ExpectDefaults(sg::LoadHostsConfig(dir.path() / "empty.ini"));
}

TEST(HostsConfig, KeysOfTheFileOverrideTheirDefaultsOnly) {
    sg::test::TempDir dir;
    // Mixes lines that count with lines that must be skipped: comments, a line without an equals
    // sign, unknown keys, and ASF under a foreign section. Blanks around key and value are
    // dropped, so the padded DLR line gives "dlr.localhost:9443".
    const std::string ini =
        "; local test gateways\r\n"
        "# another comment\r\n"
        "[Gateways]\r\n"
        "EDC=edc.localhost:8080\r\n"
        "  DLR   =   dlr.localhost:9443   \r\n"
        "Unknown=ignored.example\r\n"
        "JPL = jpl.localhost\r\n"
        "no equals sign here\r\n"
        "\r\n"
        "[Pages]\r\n"
        "ResetPageUrl = http://reset.localhost/\r\n"
        "[Welcome]\r\n"
        "NSIDC=welcome-nsidc.localhost\r\n"
        "Author = author.localhost\r\n"
        "JPL = not-a-welcome-key\r\n"
        "[Other]\r\n"
        "ASF = from-another-section\r\n"
        "[Programs]\r\n"
        "Browser = /usr/bin/firefox\r\n";
    dir.write("hosts.ini", ini);
    HostsConfig c = sg::LoadHostsConfig(dir.path() / "hosts.ini");

    // Starting from the defaults also proves that ASF kept its host and that Unknown was not
    // added.
    auto gateways = kDefaultGateways;
    gateways["EDC"] = "edc.localhost:8080";
    gateways["DLR"] = "dlr.localhost:9443";
    gateways["JPL"] = "jpl.localhost";
    EXPECT_EQ(c.gateways, gateways);
    auto welcome = kDefaultWelcome;
    // Only NSIDC changes: JPL is no welcome key, and Author, though in the same section, lands in
    // its own field.
    welcome["NSIDC"] = "welcome-nsidc.localhost";
    EXPECT_EQ(c.welcome, welcome);
    EXPECT_EQ(c.resetPageUrl, "http://reset.localhost/");
    EXPECT_EQ(c.author, "author.localhost");
    EXPECT_EQ(c.browser, "/usr/bin/firefox");
    EXPECT_EQ(c.Gateway("Unknown"), "");

    EXPECT_EQ(dir.read("hosts.ini"), ini);  // never written
}

TEST(HostsConfig, LfLineEndsAndAFileWithoutFinalLineEnd) {
    sg::test::TempDir dir;
    // The last line has no line end and must still be read, which the browser check shows.
    dir.write("hosts.ini", "[Gateways]\nASF=asf.localhost:8000\n[Programs]\nBrowser=/opt/b");
    HostsConfig c = sg::LoadHostsConfig(dir.path() / "hosts.ini");
    EXPECT_EQ(c.Gateway("ASF"), "asf.localhost:8000");
    EXPECT_EQ(c.Gateway("EDC"), "edcimswww.cr.usgs.gov");
    EXPECT_EQ(c.browser, "/opt/b");
    EXPECT_EQ(c.resetPageUrl, "http://landsat7.usgs.gov");
}

TEST(HostsConfig, KeysBeforeAnySectionAreIgnored) {
    sg::test::TempDir dir;
    // Both names are real keys, so it is only the missing section header that makes them
    // ineffective.
    dir.write("hosts.ini", "EDC=nowhere\nResetPageUrl=nowhere\n");
    ExpectDefaults(sg::LoadHostsConfig(dir.path() / "hosts.ini"));
}

} // namespace
