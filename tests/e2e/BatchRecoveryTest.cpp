// The batch waits out a busy or unreachable gateway and goes on by itself.
// Each of these costs the prescribed waits (1 and 15 seconds) once or twice.
#include <gtest/gtest.h>

#include "GatewayRig.h"
#include "EachEngine.h"
#include "LogQueries.h"

namespace sg::test::e2e {
namespace {

class BatchRecoveryWith : public WithEachEngine {};
INSTANTIATE_TEST_SUITE_P(Engines, BatchRecoveryWith, ::testing::ValuesIn(kEngines), EngineName);

TEST_P(BatchRecoveryWith, BrowseCompletedPageIsWaitedOutAndTheItemFetched) {
    GatewayRig rig({"--completed", "1"});
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);

    ASSERT_EQ(rig.RunBatch({"--from", "1", "--to", "1"}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();

    const Reply switches = rig.Gateway().Control("");
    EXPECT_EQ(switches.body.find("completed"), std::string::npos) << switches.body;  // it was given
    EXPECT_GE(CountBrowsePage(log, scenes[0].granule, "browser") -
                  CountBrowsePage(log, scenes[0].granule, "browser", "-"),
              2);  // "Browse Completed", then the product
    // The reset page before the item, then twice in the recovery, the second
    // time after a wait of 15 s (which may end up to a second early).
    const auto resets = TimesOf(log, "landsat7.localhost", "/");
    ASSERT_GE(resets.size(), 3u);
    EXPECT_GE(resets[2] - resets[1], 13.9);
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
    EXPECT_FALSE(Exists(rig.WorkFile(scenes[1].imageName)));
}

TEST_P(BatchRecoveryWith, UnreachableGatewayIsWaitedForUntilItListensAgain) {
    // The listener closes for 20 s right after the first reset page went out,
    // longer than one wait of 15 s, so the browser meets the refusal.
    GatewayRig rig({"--outage-after-reset", "20"});
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);

    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();

    const std::string gatewayErr = rig.Gateway().ErrorOutput();
    EXPECT_NE(gatewayErr.find("not listening for 20 s"), std::string::npos) << gatewayErr;
    EXPECT_NE(gatewayErr.find("listening again"), std::string::npos) << gatewayErr;
    EXPECT_GE(CountHost(log, "landsat7.localhost", "/"), 2);  // reloaded after the refusal
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
}

TEST_P(BatchRecoveryWith, AnOutageLongerThanFiveWaitsIsStillWaitedOut) {
    // 100 s without a listener: more than the five retries an unexpected
    // page gets, 15 s apart. An unreachable gateway is no unexpected page:
    // the batch waits for it as long as it takes and the item is fetched.
    GatewayRig rig({"--outage-after-reset", "100"});
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);

    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    EXPECT_NE(rig.Output().find("summary: fetched 1, present 0, failed 0"), std::string::npos) << rig.Output();
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
}

TEST_P(BatchRecoveryWith, ErrorStatusOfTheBrowsePageIsWaitedOutThroughTheResetPage) {
    // The first browse-product page answers 500: its load ends on the error
    // page's title, which the batch waits out as an unreachable server and
    // then asks for again by way of the reset page, instead of polling on.
    GatewayRig rig({"--fault", "any-page:500:1"});
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);

    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();

    EXPECT_NE(rig.Output().find("Unexpected page \"500 Internal Server Error\""), std::string::npos)
        << rig.Output();
    const auto resets = TimesOf(log, "landsat7.localhost", "/");
    ASSERT_GE(resets.size(), 2u);
    EXPECT_GE(resets[1] - resets[0], 13.9);  // the wait of 15 s, which may end up to a second early
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
}

TEST_P(BatchRecoveryWith, BrowsePageThatKeepsAnsweringAnErrorFailsItsItemAfterFiveRetries) {
    // The first scene's browse-product page answers 500 six times in a row:
    // asked for once and then five more times, 15 s apart, by way of the
    // reset page; then the item fails with the page's title and the run goes
    // on to the second scene.
    GatewayRig rig({"--fault", "browser-page:500:6"});
    rig.UseEngine(GetParam());
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);

    EXPECT_EQ(rig.RunBatch({}), 5) << rig.Output();  // through the range, an image missing
    const LogLines log = rig.Gateway().LogLines();

    EXPECT_EQ(CountBrowsePage(log, scenes[0].granule, "browser") -
                  CountBrowsePage(log, scenes[0].granule, "browser", "-"),
              6);
    const Reply switches = rig.Gateway().Control("");
    EXPECT_EQ(switches.body.find("fault"), std::string::npos) << switches.body;  // all six were taken
    const auto resets = TimesOf(log, "landsat7.localhost", "/");
    ASSERT_GE(resets.size(), 7u);  // the item's first, five retries, the second item's
    for (std::size_t i = 1; i < 6; ++i) EXPECT_GE(resets[i] - resets[i - 1], 13.9) << i;
    EXPECT_NE(rig.Out().find("failed\t1\t" + scenes[0].imageName + "\t500 Internal Server Error\n"),
              std::string::npos)
        << rig.Out();
    EXPECT_NE(rig.Out().find("summary: fetched 1, present 0, failed 1,"), std::string::npos) << rig.Out();
    EXPECT_FALSE(Exists(rig.WorkFile(scenes[0].imageName)));
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[1].imageName)), rig.Gateway().ImageOf(scenes[1].granule));
}

TEST(BatchRecovery, ShortResetTitleIsAcceptedBeforeTheBrowsePage) {
    GatewayRig rig({"--short-title"});
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);

    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
}

} // namespace
} // namespace sg::test::e2e
