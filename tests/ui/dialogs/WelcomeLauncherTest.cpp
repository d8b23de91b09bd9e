/*
 * Checks how a centre's key becomes a web address and how that address is handed to a browser. The
 * launcher reads the host settings, builds the address and passes a program name with one argument
 * to a starter, here a fake that records each attempt and can be told to fail. A failed start
 * becomes a message, which goes to the callback given with the call or else to the launcher's own
 * report callback. Settings changed after the launcher is built count for the next call, and
 * several tests rely on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeStarter.h"
#include "state/HostsConfig.h"
#include "ui/dialogs/WelcomeLauncher.h"

namespace {

using sg::ui::WelcomeLauncher;
using sg::test::StartedProgram;

// The launcher comes last because it is built from the members above it. Its callback holds this,
// so the rig must not be copied or moved.
struct LauncherRig {
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    sg::test::FakeStarter starter;
    std::vector<std::string> reports;
    WelcomeLauncher launcher{hosts, starter, [this](const std::string& r) { reports.push_back(r); }};
};

TEST(WelcomeLauncher, AddressOfEveryCentreFromItsWelcomeHost) {
    sg::HostsConfig hosts;
    // Each centre gets a host of its own, so an address built from the wrong centre's host shows
    // up in the comparison.
    for (const char* c : {"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "LARC", "NSIDC"})
        hosts.welcome[c] = std::string("w-") + c + ".example";
    // A gateway with a port is set beside the welcome host to show that neither its name nor its
    // port gets into the DLR address.
    hosts.gateways["DLR"] = "gw.example:8443";
    // The paths follow no common pattern: ASF alone has a port, GSFC ends in a slash without a
    // page name, and JPL gives an empty address because it has no page.
    struct Case {
        const char* centre;
        const char* address;
    } cases[] = {
        {"ASF", "http://w-ASF.example:8000/imswelcome"},
        {"DLR", "http://w-DLR.example/pub/imswelcome/index.html"},
        {"EDC", "http://w-EDC.example/imswelcome"},
        {"EOSDIS", "http://w-EOSDIS.example/~imswww/pub/imswelcome/plain.html"},
        {"GSFC", "http://w-GSFC.example/~imswww/pub/imswelcome/"},
        {"LARC", "http://w-LARC.example/~imswww/pub/imswelcome/plain.html"},
        {"NSIDC", "http://w-NSIDC.example/~imswww/pub/imswelcome/plain.html"},
        {"JPL", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WelcomeLauncher::WelcomeAddress(hosts, c.centre), c.address) << c.centre;
}

TEST(WelcomeLauncher, DefaultDlrAddressHasNoPortAlthoughItsGatewayHasOne) {
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    // Checks the premise first: if the default gateway had no port, the test below would prove
    // nothing about leaving it out.
    ASSERT_NE(hosts.Gateway("DLR").find(":8443"), std::string::npos);
    EXPECT_EQ(WelcomeLauncher::WelcomeAddress(hosts, "DLR"),
              "http://" + hosts.Welcome("DLR") + "/pub/imswelcome/index.html");
    EXPECT_EQ(WelcomeLauncher::WelcomeAddress(hosts, "ASF"),
              "http://" + hosts.Welcome("ASF") + ":8000/imswelcome");
}

TEST(WelcomeLauncher, StartsXdgOpenWithTheAddressAsItsOnlyArgumentEachTime) {
    LauncherRig rig;
    rig.launcher.OpenCentre("ASF");
    rig.launcher.OpenCentre("ASF");
    rig.launcher.OpenCentre("EDC");
    // The hosts are written out here instead of read from the settings, so a change to the default
    // ASF or EDC host fails this test.
    const StartedProgram asf{"xdg-open", {"http://imswelcome.asf.alaska.edu:8000/imswelcome"}};
    const StartedProgram edc{"xdg-open", {"http://edcimswww.cr.usgs.gov/imswelcome"}};
    // Comparing whole vectors covers program, arguments, order and number at once. ASF appears
    // twice because an address already opened is opened again.
    EXPECT_EQ(rig.starter.started, (std::vector<StartedProgram>{asf, asf, edc}));
    EXPECT_TRUE(rig.reports.empty());
}

TEST(WelcomeLauncher, ConfiguredBrowserIsUsed) {
    LauncherRig rig;
    // The space in the path must not split it: the whole text is the program name. It is set after
    // the launcher was built, and both kinds of page must use it.
    rig.hosts.browser = "/opt/my browser/firefox";
    rig.launcher.OpenCentre("NSIDC");
    rig.launcher.OpenAuthor();
    ASSERT_EQ(rig.starter.started.size(), 2u);
    EXPECT_EQ(rig.starter.started[0].program, "/opt/my browser/firefox");
    EXPECT_EQ(rig.starter.started[1].program, "/opt/my browser/firefox");
}

TEST(WelcomeLauncher, HostWithShellCharactersStaysOneArgument) {
    LauncherRig rig;
    rig.hosts.welcome["EDC"] = "a.example; touch /tmp/x $(id)";
    rig.launcher.OpenCentre("EDC");
    ASSERT_EQ(rig.starter.started.size(), 1u);
    EXPECT_EQ(rig.starter.started[0].program, "xdg-open");
    // The host goes into the address unchanged, and the spaces, semicolon and brackets stay within
    // a single argument. Starting the browser through a command line would split this text.
    EXPECT_EQ(rig.starter.started[0].arguments,
              std::vector<std::string>{"http://a.example; touch /tmp/x $(id)/imswelcome"});
}

TEST(WelcomeLauncher, FailedStartIsExplainedAndTheNextClickStillStarts) {
    LauncherRig rig;
    rig.starter.succeed = false;
    rig.launcher.OpenCentre("DLR");
    const std::string dlr = WelcomeLauncher::WelcomeAddress(rig.hosts, "DLR");
    // The advice depends on the browser: the default xdg-open leads to a hint to install its
    // package, while a browser named in the settings leads to a hint to check that name, as the
    // second message below shows.
    EXPECT_EQ(rig.reports, std::vector<std::string>{
                               "Could not start the browser xdg-open to open " + dlr +
                               ": it is not installed or cannot be run. Install the package xdg-utils, or name "
                               "a browser under [Programs] Browser in hosts.ini."});
    rig.hosts.browser = "netscape";
    rig.launcher.OpenCentre("DLR");
    EXPECT_EQ(rig.reports.back(), "Could not start the browser netscape to open " + dlr +
                                      ": it is not installed or cannot be run. Check the browser named under "
                                      "[Programs] Browser in hosts.ini.");
    // The fake records failed attempts too, so two calls give two entries. The first failure does
    // not keep the launcher from trying again.
    EXPECT_EQ(rig.starter.started.size(), 2u);
}

TEST(WelcomeLauncher, AFailureGoesWhereTheCallerAsksAndOtherwiseToTheReport) {
    LauncherRig rig;
    rig.starter.succeed = false;
    std::vector<std::string> told;
    // A callback given with the call takes the message in place of the launcher's own report, so
    // the user is not told twice.
    rig.launcher.OpenCentre("EDC", [&](const std::string& text) { told.push_back(text); });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Could not start the browser xdg-open to open http://", 0), 0u) << told[0];
    EXPECT_TRUE(rig.reports.empty());

    rig.starter.succeed = true;
    rig.launcher.OpenCentre("EDC", [&](const std::string& text) { told.push_back(text); });
    EXPECT_EQ(told.size(), 1u);  // a start that works tells nothing
    rig.starter.succeed = false;
    // Without a callback of its own, the same failure falls back to the launcher's report, which
    // until now was empty.
    rig.launcher.OpenCentre("EDC");
    EXPECT_EQ(rig.reports.size(), 1u);
}

TEST(WelcomeLauncher, JplHasNoPageAndStartsNothing) {
    LauncherRig rig;
    rig.launcher.OpenCentre("JPL");
    EXPECT_TRUE(rig.starter.started.empty());
    // The empty address is caught before the starter is asked, yet the user still gets one message
    // instead of a click that does nothing.
    EXPECT_EQ(rig.reports.size(), 1u);
}

TEST(WelcomeLauncher, AuthorPageWithSchemeAndFailureIgnored) {
    LauncherRig rig;
    // The setting holds a bare host; the scheme and the page name are added when the address is
    // built.
    rig.hosts.author = "author.example";
    EXPECT_EQ(WelcomeLauncher::AuthorAddress(rig.hosts), "http://author.example/programs.html");
    rig.starter.succeed = false;
    rig.launcher.OpenAuthor();
    EXPECT_EQ(rig.starter.started,
              (std::vector<StartedProgram>{{"xdg-open", {"http://author.example/programs.html"}}}));
    // Unlike a centre's page, a failed start of the author's page is dropped without a message,
    // although the attempt itself was made.
    EXPECT_TRUE(rig.reports.empty());
}

TEST(WelcomeLauncher, WorksWithoutAReportCallback) {
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    sg::test::FakeStarter starter;
    starter.succeed = false;
    // The rig always supplies a callback, so the launcher is built by hand here with an empty one.
    // It must be skipped and not called, both for the failed start and for the centre without a
    // page.
    WelcomeLauncher launcher(hosts, starter, {});
    launcher.OpenCentre("ASF");
    launcher.OpenCentre("JPL");
    // Only ASF reaches the starter; JPL stops earlier because it has no address.
    EXPECT_EQ(starter.started.size(), 1u);
}

} // namespace
