// How a batch ends early: the gateway's sign-in page, an unknown gateway version.
#include <gtest/gtest.h>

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
