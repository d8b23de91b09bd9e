// The batch waits out a busy or unreachable gateway and goes on by itself.
// Each of these costs the prescribed waits (1 and 15 seconds) once or twice.
#include <gtest/gtest.h>

#include "BatchRig.h"
#include "LogQueries.h"

namespace sge2e {
namespace {

TEST(BatchRecovery, BrowseCompletedPageIsWaitedOutAndTheItemFetched) {
    BatchRig rig({"--completed", "1"});
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);

    ASSERT_EQ(rig.RunBatch({"--from", "1", "--to", "1"}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();

    // Asked twice with the login: once answered "Browse Completed", then the product.
    EXPECT_GE(CountBrowsePage(log, scenes[0].granule, "browser") -
                  CountBrowsePage(log, scenes[0].granule, "browser", "-"),
              2);
    EXPECT_GE(CountHost(log, "landsat7.localhost", "/"), 3);
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
    EXPECT_FALSE(Exists(rig.WorkFile(scenes[1].imageName)));
}

TEST(BatchRecovery, UnreachableGatewayIsWaitedForUntilItListensAgain) {
    // The listener closes for 5 s right after the first reset page went out,
    // so the browser's next load is refused.
    BatchRig rig({"--outage-after-reset", "5"});
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);

    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    const LogLines log = rig.Gateway().LogLines();

    const std::string gatewayErr = rig.Gateway().ErrorOutput();
    EXPECT_NE(gatewayErr.find("not listening for 5 s"), std::string::npos) << gatewayErr;
    EXPECT_NE(gatewayErr.find("listening again"), std::string::npos) << gatewayErr;
    EXPECT_GE(CountHost(log, "landsat7.localhost", "/"), 2);  // reloaded after the refusal
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
}

TEST(BatchRecovery, ShortResetTitleIsAcceptedBeforeTheBrowsePage) {
    BatchRig rig({"--short-title"});
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);

    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
}

} // namespace
} // namespace sge2e
