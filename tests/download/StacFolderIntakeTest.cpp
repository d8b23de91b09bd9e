// "..." on a folder of STAC items: what the reading could not take shows in panel 2.
#include <gtest/gtest.h>

#include <string>

#include "FakeBatchRig.h"
#include "download/StacFolderIntake.h"

namespace {

// Reads a listing with one broken and one undated item, then one nested far too deep, and checks
// the item count, the panel text and the messages.
TEST(StacFolderIntake, ItemsSkippedAndItemsWithoutATimeAreToldInPanelTwo) {
    sg::test::FakeBatchRig rig;
    rig.dir.write("stac-items.geojson", R"({"type":"FeatureCollection","features":[
        {"id":"a","stac_version":"1.0.0","properties":{"datetime":"2010-01-09"}}, 42, {"id":"b"}]})");
    ASSERT_TRUE(sg::download::IntakeStacFolder(rig.ctx.listing, rig.dir.path().string()));
    // The 42 is dropped, while b counts although it has no time.
    EXPECT_EQ(rig.state.itemCount, 2);
    const std::string path = rig.dir.folder() + "stac-items.geojson: ";
    // The skipped item is numbered by its place in the list, counting from 1: the 42 stands
    // second.
    EXPECT_TRUE(rig.Traced("status2:STAC items: 2 — " + path + "1 item skipped: item 2 is not a JSON object — " + path +
                           "1 item gives no readable acquisition time (datetime or start_datetime): b"));
    EXPECT_TRUE(rig.window.messages.empty());

    // A file nested beyond reason is refused with a message.
    rig.dir.write("stac-items.geojson", R"({"type":"FeatureCollection","features":[)" + std::string(5000, '[') +
                                            std::string(5000, ']') + "]}");
    // 5000 nested arrays must end in a false result and one message, not in an exception.
    EXPECT_FALSE(sg::download::IntakeStacFolder(rig.ctx.listing, rig.dir.path().string()));
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_NE(rig.window.messages[0].text.find("deeper than"), std::string::npos) << rig.window.messages[0].text;
}

} // namespace
