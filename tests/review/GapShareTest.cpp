// The gap share: no-data stripes inside a scene's footprint, measured from
// quick-looks made here with stripes of a known share.
#include <gtest/gtest.h>

#include "review/GapShare.h"
#include "review/Thumbnail.h"
#include "support/StripedScene.h"

namespace {

using sgtest::StripeLayout;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

struct GapCase {
    const char* name;
    int width;
    int height;
    StripeLayout layout;
    int quality;
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class GapShareOfScene : public ::testing::TestWithParam<GapCase> {};

// Within 0.03 of the true share at every thumbnail size the window and the
// list use (the scale changes, the cells and so the measure do not), and
// within 0.01 of none for a scene without stripes.
TEST_P(GapShareOfScene, NearTheTrueShareAtEveryScale) {
    const GapCase& c = GetParam();
    const sgtest::StripedScene scene = sgtest::MakeStripedScene(c.width, c.height, c.layout, 11);
    const std::string jpeg = sgtest::EncodeJpeg(scene, c.quality);
    const double tolerance = c.layout.period == 0 ? 0.01 : 0.03;
    for (const int side : {1, 160, 320, 4000}) {
        const auto r = sg::review::DecodeThumbnail(Bytes(jpeg), jpeg.size(), side);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.thumbnail.facts.gapShare, scene.gapShare, tolerance)
            << "side " << side << ", true share " << scene.gapShare;
    }
}

constexpr StripeLayout kWedges{12, 0.72, 24, 12, 0, 0};        // a quarter, widest at the sides
constexpr StripeLayout kThinWedges{12, 0.72, 32, 7, 0, 0.1};   // thinner than a JPEG block everywhere
constexpr StripeLayout kWideWedges{-9, 0.8, 64, 44, 0, 0.2};   // wider than the cells, under cloud too
constexpr StripeLayout kEvenStripes{20, 0.7, 30, 6, 6, 0};     // even stripes of 6 pixels
constexpr StripeLayout kNoStripes{12, 0.72, 0, 0, 0, 0.25};    // tilted on black, cloudy, no stripes
constexpr StripeLayout kFullFrame{0, 1.0, 0, 0, 0, 0.1};       // no margin at all, no stripes
constexpr StripeLayout kFullFrameWedges{0, 1.0, 20, 10, 2, 0};

INSTANTIATE_TEST_SUITE_P(
    Scenes, GapShareOfScene,
    ::testing::Values(GapCase{"wedges", 1000, 900, kWedges, 85}, GapCase{"wedges_q70", 1000, 900, kWedges, 70},
                      GapCase{"thin_wedges", 1000, 900, kThinWedges, 85},
                      GapCase{"wide_wedges_cloudy", 900, 900, kWideWedges, 85},
                      GapCase{"even_stripes", 800, 720, kEvenStripes, 90},
                      GapCase{"small_image_wedges", 400, 360, kWedges, 85},
                      GapCase{"no_stripes_tilted", 1000, 900, kNoStripes, 85},
                      GapCase{"no_stripes_small", 400, 360, kNoStripes, 75},
                      GapCase{"no_stripes_full_frame", 1000, 900, kFullFrame, 85},
                      GapCase{"wedges_full_frame", 1000, 900, kFullFrameWedges, 85}),
    [](const auto& info) { return std::string(info.param.name); });

// The margin is left out however wide it is: the same scene on a wider black
// canvas has the same gap share; an image without data is all gap.
TEST(GapShare, MarginsDoNotCountAndNoDataIsAllGap) {
    const sgtest::StripedScene tight = sgtest::MakeStripedScene(800, 800, {10, 0.9, 24, 12, 0, 0}, 5);
    const sgtest::StripedScene loose = sgtest::MakeStripedScene(800, 800, {10, 0.5, 24, 12, 0, 0}, 5);
    const double a = sg::review::GapShare(tight.rgb.data(), 800, 800, 1);
    const double b = sg::review::GapShare(loose.rgb.data(), 800, 800, 1);
    EXPECT_NEAR(a, tight.gapShare, 0.03);
    EXPECT_NEAR(b, loose.gapShare, 0.03);

    const std::vector<std::uint8_t> black(64 * 64 * 3, 2);
    EXPECT_DOUBLE_EQ(sg::review::GapShare(black.data(), 64, 64, 8), 1.0);
    EXPECT_DOUBLE_EQ(sg::review::GapShare(black.data(), 0, 0, 8), 0.0);
}

} // namespace
