// The bright share: pixels bright and nearly grey, on synthetic browse images.
#include <gtest/gtest.h>

#include <cmath>

#include "review/BrightShare.h"
#include "review/Thumbnail.h"
#include "support/SyntheticScene.h"

namespace {

using sg::review::BrightShare;
using sg::review::IsBrightGrey;

TEST(BrightShare, CloudHazeAndSnowCountLandAndBrightColoursDoNot) {
    EXPECT_TRUE(IsBrightGrey(255, 255, 255));
    EXPECT_TRUE(IsBrightGrey(236, 240, 246));  // cloud
    EXPECT_TRUE(IsBrightGrey(196, 200, 206));  // haze
    EXPECT_FALSE(IsBrightGrey(40, 100, 30));   // vegetation
    EXPECT_FALSE(IsBrightGrey(90, 90, 90));    // dark grey (shadow, asphalt)
    EXPECT_FALSE(IsBrightGrey(230, 200, 80));  // bright sand
    EXPECT_FALSE(IsBrightGrey(255, 255, 150)); // bright yellow
    EXPECT_FALSE(IsBrightGrey(120, 200, 250)); // light blue

    const std::uint8_t rgb[] = {240, 240, 240, 10, 10, 10, 230, 200, 80, 200, 200, 200};
    EXPECT_DOUBLE_EQ(BrightShare(rgb, 4), 0.5);
    EXPECT_DOUBLE_EQ(BrightShare(rgb, 0), 0.0);
}

struct SceneCase {
    int width;
    int height;
    double cloud;
    int side;  // thumbnail side asked for
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " cloud " << c.cloud << " side " << c.side;
}

class BrightShareOfScene : public ::testing::TestWithParam<SceneCase> {};

// The decoded, reduced image gives the painted share within 0.03, whatever
// thumbnail size is asked for.
TEST_P(BrightShareOfScene, WithinThreeHundredthsOfTheTrueShare) {
    const SceneCase c = GetParam();
    const sg::test::SyntheticScene scene = sg::test::MakeSyntheticScene(c.width, c.height, c.cloud, 7u + c.width);
    ASSERT_NEAR(scene.cloudShare, c.cloud, 0.002);
    // The painted picture itself: exactly the cloud pixels count.
    EXPECT_NEAR(BrightShare(scene.rgb.data(), scene.rgb.size() / 3), scene.cloudShare, 1e-9);

    const std::string jpeg = sg::test::EncodeJpeg(scene);
    const auto result = sg::review::DecodeThumbnail(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size(), c.side);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_NEAR(result.thumbnail.facts.brightShare, scene.cloudShare, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BrightShareOfScene,
                         ::testing::Values(SceneCase{800, 720, 0.0, 100}, SceneCase{800, 720, 0.1, 100},
                                           SceneCase{800, 720, 0.35, 300}, SceneCase{800, 720, 0.65, 800},
                                           SceneCase{800, 720, 1.0, 100}, SceneCase{613, 457, 0.5, 64},
                                           SceneCase{1200, 1100, 0.2, 160}, SceneCase{120, 90, 0.4, 64}));

TEST(BrightShareOfScene, NearlyTheSameShareAtEveryThumbnailSize) {
    const sg::test::SyntheticScene scene = sg::test::MakeSyntheticScene(900, 800, 0.3, 11);
    const std::string jpeg = sg::test::EncodeJpeg(scene);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    const auto smallest = sg::review::DecodeThumbnail(bytes, jpeg.size(), 1);
    ASSERT_TRUE(smallest.ok);
    for (int side : {120, 250, 400, 600, 900}) {
        const auto r = sg::review::DecodeThumbnail(bytes, jpeg.size(), side);
        ASSERT_TRUE(r.ok);
        EXPECT_GT(r.thumbnail.width, smallest.thumbnail.width) << side;
        EXPECT_NEAR(r.thumbnail.facts.brightShare, smallest.thumbnail.facts.brightShare, 0.01) << side;
    }
}

TEST(BrightShare, CellsTakeTheirMeanColour) {
    // 3 x 2 pixels in cells of 2: a white pixel among three dark ones stays
    // dark; the 1-pixel-wide right column of white and light grey is bright.
    const std::uint8_t rgb[] = {255, 255, 255, 0, 0, 0, 250, 250, 250,  //
                                0,   0,   0,   0, 0, 0, 200, 200, 200};
    EXPECT_DOUBLE_EQ(sg::review::CellBrightShare(rgb, 3, 2, 2), 0.5);
    EXPECT_DOUBLE_EQ(sg::review::CellBrightShare(rgb, 3, 2, 1), 0.5);
    EXPECT_DOUBLE_EQ(sg::review::CellBrightShare(rgb, 3, 2, 8), 0.0);  // one cell, mostly dark
    EXPECT_DOUBLE_EQ(sg::review::CellBrightShare(rgb, 0, 0, 2), 0.0);
}

} // namespace
