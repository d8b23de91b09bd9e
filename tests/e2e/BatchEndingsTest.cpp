// How a batch ends early: the gateway's sign-in page, an unknown gateway version.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <thread>

#include "BasicAuth.h"
#include "GatewayRig.h"
#include "EachEngine.h"
#include "LogQueries.h"

namespace sg::test::e2e {
namespace {

class BatchEndingsWith : public WithEachEngine {};
INSTANTIATE_TEST_SUITE_P(Engines, BatchEndingsWith, ::testing::ValuesIn(kEngines), EngineName);

constexpr int kExitSignIn = 3;
constexpr int kExitUnknownVersion = 4;

TEST_P(BatchEndingsWith, WrongPasswordEndsTheRunAtTheSignInPage) {
    GatewayRig rig;
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, "not-the-password"), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);

    EXPECT_EQ(rig.RunBatch({}), kExitSignIn) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();

    // The stored (wrong) login travelled in the link to the browser's request.
    const std::string sent = "Basic " + demo::Base64Encode(std::string(kUser) + ":not-the-password");
    EXPECT_GE(CountBrowsePage(log, scenes[0].granule, "browser", sent), 1);
    EXPECT_EQ(CountBrowsePage(log, scenes[0].granule, "fetcher"), 0);  // the run ended before the fetch
    EXPECT_EQ(CountBrowsePage(log, scenes[1].granule, "browser"), 0);  // and never reached item 2
    EXPECT_FALSE(Exists(rig.WorkFile(scenes[0].imageName)));
    EXPECT_FALSE(Exists(rig.WorkFile("lastfile")));
}

TEST_P(BatchEndingsWith, TerminationDuringAPageLoadEndsTheRunAtOnce) {
    // Every browse page the browser loads has 700 KB of empty comments before
    // its title. SIGTERM right after the first is asked for: the run ends
    // interrupted within about a second, the page's title read or not.
    GatewayRig rig({"--fault", "browser-page:comments:1000"});
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);

    const auto batch = rig.StartBatch({});
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (CountBrowsePage(rig.Gateway().LogLines(), scenes[0].granule, "browser") -
               CountBrowsePage(rig.Gateway().LogLines(), scenes[0].granule, "browser", "-") ==
           0) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << rig.Output();
        ASSERT_TRUE(batch->Running()) << rig.Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the page is on its way
    ASSERT_EQ(::kill(batch->Pid(), SIGTERM), 0);
    const auto signalled = std::chrono::steady_clock::now();
    const std::optional<int> code = batch->Wait(std::chrono::seconds(10));
    const auto took = std::chrono::steady_clock::now() - signalled;

    ASSERT_TRUE(code.has_value()) << "still running 10 s after SIGTERM\n" << rig.Output();
    EXPECT_EQ(*code, 1) << rig.Output();
    EXPECT_LT(took, std::chrono::milliseconds(GetParam() == "fetcher" ? 1000 : 3000))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_NE(rig.Output().find("interrupted"), std::string::npos) << rig.Output();
    EXPECT_FALSE(Exists(rig.WorkFile(scenes[1].imageName)));
}

TEST(BatchEndings, UnknownGatewayVersionEndsBeforeAnyRequest) {
    GatewayRig rig;
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    rig.WriteListing(2, "3.6.0");

    EXPECT_EQ(rig.RunBatch({}), kExitUnknownVersion) << rig.Output();
    EXPECT_TRUE(rig.Gateway().LogLines().empty());
    // The report tells of this run, not of an earlier one.
    const std::string report = ReadFile(rig.WorkFile("scenegrab-report.json"));
    EXPECT_NE(report.find("\"ended_by\": \"failed\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"gateway_version\": \"3.6.0\""), std::string::npos) << report;
}

} // namespace
} // namespace sg::test::e2e
