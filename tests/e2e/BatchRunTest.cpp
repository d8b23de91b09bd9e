// A whole batch of the real headless program against the demo gateway: the
// browser (the embedded one, or the URL fetcher standing in for it) and the
// URL fetcher both reach the gateway.
#include <gtest/gtest.h>

#include "BasicAuth.h"
#include "GatewayRig.h"
#include "EachEngine.h"
#include "LogQueries.h"

#include <fstream>

namespace sg::test::e2e {
namespace {

class BatchRunWith : public WithEachEngine {};
INSTANTIATE_TEST_SUITE_P(Engines, BatchRunWith, ::testing::ValuesIn(kEngines), EngineName);

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// A user name and password with the characters of an address: "/", "#", "?"
// and "@" would end or move the host, ":" the user name, "%" an escape; with
// them letters beyond ASCII and the sub-delimiters. The gateway must get them
// exactly as stored, from the browser and the fetcher.
// (A user name cannot hold ":" in Basic credentials, so only the password does.)
TEST_P(BatchRunWith, LoginWithAddressCharactersReachesTheGatewayAsStored) {
    const GatewayLogin login{"an na/#?@%\xC3\xA9", "p/a#s?s@w:o%41rd 1\xC3\xA4!$&+,;="};
    GatewayRig rig({}, login);
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(login.user, login.password), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);
    ASSERT_EQ(scenes.size(), 1u);

    ASSERT_EQ(rig.RunBatch({}, std::chrono::seconds(120)), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule)) << rig.Output();

    const std::string sent = "Basic " + demo::Base64Encode(login.user + ":" + login.password);
    EXPECT_GE(CountBrowsePage(log, scenes[0].granule, "browser", sent), 1);
    EXPECT_GE(CountBrowsePage(log, scenes[0].granule, "fetcher", sent), 1);
    for (const auto& line : log) {
        const std::string& auth = FieldOf(line, kAuthorization);
        if (auth != "-") { EXPECT_EQ(auth, sent) << FieldOf(line, kClient) << " " << FieldOf(line, kTarget); }
        EXPECT_EQ(FieldOf(line, kHost).find('@'), std::string::npos) << FieldOf(line, kHost);
    }
    // The link file has no credentials, encoded or not.
    const std::string links = ReadFile(rig.WorkFile("dest.txt"));
    EXPECT_EQ(links.find("an%20na"), std::string::npos) << links;
    EXPECT_EQ(links.find('@'), std::string::npos) << links;
}

TEST_P(BatchRunWith, FetchesTheRangeByteExactSendsTheLoginOnlyToTheGatewayAndLeavesTheResumeIndex) {
    GatewayRig rig;
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(5);
    ASSERT_EQ(scenes.size(), 5u);

    ASSERT_EQ(rig.RunBatch({"--from", "1", "--to", "3"}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();  // before the test's own requests below

    for (int i = 0; i < 3; ++i) {
        const auto file = rig.WorkFile(scenes[i].imageName);
        ASSERT_TRUE(Exists(file)) << scenes[i].imageName << "\n" << rig.Output();
        EXPECT_EQ(ReadFile(file), rig.Gateway().ImageOf(scenes[i].granule)) << scenes[i].imageName;
    }
    for (int i = 3; i < 5; ++i) EXPECT_FALSE(Exists(rig.WorkFile(scenes[i].imageName))) << scenes[i].imageName;
    EXPECT_EQ(Trimmed(ReadFile(rig.WorkFile("lastfile"))), "3");
    EXPECT_FALSE(Exists(rig.WorkFile("first.txt")));
    EXPECT_FALSE(Exists(rig.WorkFile("first2.txt")));

    // The login went, as Basic credentials, to the gateway's browse pages: to
    // the browser after its challenge and to the fetcher; nowhere else.
    const std::string login = "Basic " + demo::Base64Encode(std::string(kUser) + ":" + kPassword);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(CountBrowsePage(log, scenes[i].granule, "browser", login), 1) << scenes[i].granule;
        EXPECT_GE(CountBrowsePage(log, scenes[i].granule, "fetcher", login), 1) << scenes[i].granule;
    }
    for (const auto& line : log) {
        const std::string& auth = FieldOf(line, kAuthorization);
        if (auth == "-") continue;
        EXPECT_EQ(auth, login);
        EXPECT_EQ(FieldOf(line, kHost), rig.Gateway().HostPort("edcimswww.localhost")) << FieldOf(line, kTarget);
        if (FieldOf(line, kClient) == "fetcher") {
            EXPECT_NE(FieldOf(line, kTarget).find("m=VIEWBROWSE"), std::string::npos) << FieldOf(line, kTarget);
        }
    }
    EXPECT_EQ(CountMentions(log, kPassword), 0);  // never in a host or an address
    // The engine shows: only the embedded browser loads the browse page's image as well.
    int imagesToTheBrowser = 0;
    for (const auto& line : log) {
        imagesToTheBrowser += FieldOf(line, kClient) == "browser" && FieldOf(line, kTarget).find(".jpg") != std::string::npos;
    }
    if (GetParam() == "fetcher") EXPECT_EQ(imagesToTheBrowser, 0);
    else EXPECT_GE(imagesToTheBrowser, 1);
    EXPECT_GE(CountHost(log, "landsat7.localhost", "/"), 3);  // the reset page before every item

    // The next folder choice offers the resume index as the first item.
    ASSERT_EQ(rig.RunBatch({"--list"}, std::chrono::seconds(60)), 0) << rig.Output();
    EXPECT_NE(rig.Output().find("range: 3 of 5"), std::string::npos) << rig.Output();
}

TEST(BatchRun, SkipsAPresentImageAndFetchesAnEmptyOneAgain) {
    GatewayRig rig;
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(3);
    const std::string kept = "an image already in the folder";
    {
        std::ofstream(rig.WorkFile(scenes[0].imageName), std::ios::binary) << kept;
        std::ofstream(rig.WorkFile(scenes[1].imageName), std::ios::binary);  // empty
    }

    ASSERT_EQ(rig.RunBatch({"--from", "1", "--to", "2"}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();

    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), kept);
    EXPECT_EQ(CountBrowsePage(log, scenes[0].granule, "browser"), 0);
    EXPECT_EQ(CountBrowsePage(log, scenes[0].granule, "fetcher"), 0);
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[1].imageName)), rig.Gateway().ImageOf(scenes[1].granule));
    EXPECT_FALSE(Exists(rig.WorkFile(scenes[2].imageName)));
    EXPECT_EQ(Trimmed(ReadFile(rig.WorkFile("lastfile"))), "2");
}

TEST_P(BatchRunWith, EachItemLoadsItsBrowsePageOnceInTheBrowser) {
    // Right after the browse page is requested, the title read must not still
    // give the reset page's title: that would cost a 15 s wait and a second
    // load of the same browse page for every item.
    GatewayRig rig;
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);

    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();
    const std::string login = "Basic " + demo::Base64Encode(std::string(kUser) + ":" + kPassword);
    for (const auto& scene : scenes) {
        EXPECT_EQ(CountBrowsePage(log, scene.granule, "browser", login), 1) << scene.granule;
        EXPECT_EQ(CountBrowsePage(log, scene.granule, "fetcher", login), 1) << scene.granule;
    }
}

} // namespace
} // namespace sg::test::e2e
