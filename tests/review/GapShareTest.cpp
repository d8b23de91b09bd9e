// The gap share: no-data stripes inside a scene's footprint, measured from
// quick-looks made here with stripes of a known share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "review/GapShare.h"
#include "review/Thumbnail.h"
#include "support/StripedScene.h"

namespace {

using sg::test::StripeLayout;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

struct GapCase {
    const char* name;
    int width;
    int height;
    StripeLayout layout;
    int quality;
    unsigned smoothLand = 0;  // when set, the seed of a SmoothLandScene instead of striped fields
};

// A scene without stripes whose land changes smoothly and fast: water, fields
// and cloud of sine waves, a field's brightness falling by a quarter and more
// within a few pixels (as the demo gateway draws its quick-looks), the frame
// tilted on black. A slope like that, cell by cell, looks like land darkened
// by a thin stripe on one side only.
sg::test::StripedScene SmoothLandScene(int width, int height, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> frequency(0.02, 0.12), phase(0.0, 6.4);
    const double fx = frequency(rng), fy = frequency(rng), shift = phase(rng);
    const int tint = static_cast<int>(rng() % 64);
    const double turn = 0.18;
    sg::test::StripedScene scene{width, height, {}, 0};
    scene.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double cx = x - width / 2.0, cy = y - height / 2.0;
            const double u = cx * std::cos(turn) + cy * std::sin(turn), v = -cx * std::sin(turn) + cy * std::cos(turn);
            if (std::fabs(u) > width * 0.36 || std::fabs(v) > height * 0.4) continue;  // the black margin
            const double land =
                std::sin(u * fx + shift) + std::cos(v * fy - shift) + 0.5 * std::sin((u + v) * (fx + fy) * 1.7);
            int r = 0, g = 0, b = 0;
            if (land < -0.6) {  // water
                r = 20, g = 40 + tint, b = 110 + static_cast<int>(30 * (land + 2));
            } else if (land > 1.2) {  // cloud
                r = g = b = 200 + static_cast<int>(20 * (land - 1.2));
            } else {  // fields and forest
                r = 60 + tint + static_cast<int>(40 * land);
                g = 90 + static_cast<int>(50 * (land + 0.6));
                b = 40 + tint / 2;
            }
            std::uint8_t* p = &scene.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
        }
    }
    return scene;
}

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class GapShareOfScene : public ::testing::TestWithParam<GapCase> {};

// Within 0.03 of the true share at every thumbnail size the window and the
// list use (the scale changes, the cells and so the measure do not), and
// within 0.01 of none for a scene without stripes.
TEST_P(GapShareOfScene, NearTheTrueShareAtEveryScale) {
    const GapCase& c = GetParam();
    const sg::test::StripedScene scene = c.smoothLand ? SmoothLandScene(c.width, c.height, c.smoothLand)
                                                    : sg::test::MakeStripedScene(c.width, c.height, c.layout, 11);
    const std::string jpeg = sg::test::EncodeJpeg(scene, c.quality);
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
constexpr StripeLayout kSmoothLand{};  // no stripes; the scene is SmoothLandScene's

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
                      GapCase{"wedges_full_frame", 1000, 900, kFullFrameWedges, 85},
                      GapCase{"smooth_land_a", 360, 360, kSmoothLand, 85, 3},
                      GapCase{"smooth_land_b", 360, 360, kSmoothLand, 85, 12},
                      GapCase{"smooth_land_large", 1000, 900, kSmoothLand, 85, 5}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The margin is left out however wide it is: the same scene on a wider black
// canvas has the same gap share; an image without data is all gap.
TEST(GapShare, MarginsDoNotCountAndNoDataIsAllGap) {
    const sg::test::StripedScene tight = sg::test::MakeStripedScene(800, 800, {10, 0.9, 24, 12, 0, 0}, 5);
    const sg::test::StripedScene loose = sg::test::MakeStripedScene(800, 800, {10, 0.5, 24, 12, 0, 0}, 5);
    const double a = sg::review::GapShare(tight.rgb.data(), 800, 800, 1);
    const double b = sg::review::GapShare(loose.rgb.data(), 800, 800, 1);
    EXPECT_NEAR(a, tight.gapShare, 0.03);
    EXPECT_NEAR(b, loose.gapShare, 0.03);

    const std::vector<std::uint8_t> black(64 * 64 * 3, 2);
    EXPECT_DOUBLE_EQ(sg::review::GapShare(black.data(), 64, 64, 8), 1.0);
    EXPECT_DOUBLE_EQ(sg::review::GapShare(black.data(), 0, 0, 8), 0.0);
}

// An image too small or too thin for a footprint is its own footprint: a tiny
// green quick-look has no gap (its usable share is what is not bright), a
// black one is all gap, and a line of cells counts the cells without data.
// Nothing but specks on black stays (nearly) all gap.
TEST(GapShare, ImagesWithoutAFootprintCountTheirCellsWithoutData) {
    struct Case {
        const char* name;
        int width;
        int height;
        int blackRows;  // rows from the top that are black, the rest green
        double expected;
    };
    const Case cases[] = {
        {"green_1x1", 1, 1, 0, 0.0},       {"green_1x200", 1, 200, 0, 0.0}, {"green_200x1", 200, 1, 0, 0.0},
        {"green_2x1", 2, 1, 0, 0.0},       {"black_1x1", 1, 1, 1, 1.0},     {"black_1x200", 1, 200, 200, 1.0},
        {"half_black_1x200", 1, 200, 100, 0.5},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c.width) * c.height * 3);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
                const bool black = y < c.blackRows;
                p[0] = black ? 1 : 40;
                p[1] = black ? 2 : 160;
                p[2] = black ? 1 : 50;
            }
        }
        EXPECT_DOUBLE_EQ(sg::review::GapShare(rgb.data(), c.width, c.height, 1), c.expected) << c.name;
    }
    std::vector<std::uint8_t> specks(64 * 64 * 3, 2);
    for (const int at : {5 * 64 + 9, 40 * 64 + 33}) std::fill_n(&specks[static_cast<std::size_t>(at) * 3], 3, 200);
    EXPECT_GT(sg::review::GapShare(specks.data(), 64, 64, 1), 0.99);
}

// The same through the decode: a 1 x 1 and a 1 x 200 green JPEG have no gap.
TEST(GapShare, TinyGreenQuickLooksHaveNoGap) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 200}, std::pair{3, 2}}) {
        std::vector<std::uint8_t> green(static_cast<std::size_t>(w) * h * 3);
        for (std::size_t i = 0; i < green.size(); i += 3) {
            green[i] = 40;
            green[i + 1] = 160;
            green[i + 2] = 50;
        }
        const std::string jpeg = sg::test::EncodeJpeg(green.data(), w, h, 95);
        const auto r = sg::review::DecodeThumbnail(Bytes(jpeg), jpeg.size(), 64);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_DOUBLE_EQ(r.thumbnail.facts.gapShare, 0.0) << w << " x " << h;
        EXPECT_DOUBLE_EQ(r.thumbnail.facts.brightShare, 0.0) << w << " x " << h;
    }
}

} // namespace
