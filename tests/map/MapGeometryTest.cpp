// The map's geometry: unwrapping across the antimeridian, the frame, the
// plate carrée projection and the corners an image goes to.
#include <gtest/gtest.h>

#include "map/MapGeometry.h"

namespace {

using sg::map::LonLat;
using sg::map::LonLatBox;
using sg::map::MapProjection;
using sg::map::Ring;

TEST(MapGeometry, UnwrapsARingAcrossTheAntimeridianIntoOneShape) {
    const std::pair<Ring, Ring> cases[] = {
        {{{179, 10}, {-179, 10}, {-179, 11}, {179, 11}}, {{179, 10}, {181, 10}, {181, 11}, {179, 11}}},
        {{{-179.5, 0}, {179.5, 0}, {179.5, 1}}, {{-179.5, 0}, {-180.5, 0}, {-180.5, 1}}},
        {{{10, 45}, {12, 45}, {12, 47}}, {{10, 45}, {12, 45}, {12, 47}}},  // nothing to do
    };
    for (const auto& [ring, unwrapped] : cases) {
        const Ring got = sg::map::Unwrapped(ring);
        ASSERT_EQ(got.size(), unwrapped.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i][0], unwrapped[i][0]) << i;
            EXPECT_DOUBLE_EQ(got[i][1], unwrapped[i][1]) << i;
        }
    }
    const auto box = sg::map::BoxOf({{179, 10}, {-179, 10}, {-179, 11}, {179, 11}});
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (LonLatBox{179, 10, 181, 11}));
}

TEST(MapGeometry, ScenesOnBothSidesOfTheAntimeridianComeTogether) {
    // Centres at 179.5 and -179.5 and 178: one stretch of 3 degrees, not 359.
    const std::vector<double> shifts = sg::map::SideBySide({179.5, -179.5, 178});
    ASSERT_EQ(shifts.size(), 3u);
    const double a = 179.5 + shifts[0], b = -179.5 + shifts[1], c = 178 + shifts[2];
    EXPECT_LT(std::max({a, b, c}) - std::min({a, b, c}), 3.5);
    EXPECT_EQ(sg::map::SideBySide({10, 20, -30}), (std::vector<double>{0, 0, 0}));
    // A box across the antimeridian: west beyond east.
    const auto box = sg::map::SearchBoxOf({178, -5, -177, 5});
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->east, 183);
    EXPECT_FALSE(sg::map::SearchBoxOf({0, 10, 5, -10}));  // south above north
}

TEST(MapGeometry, TheFrameHoldsTheBoxesWithAMarginWithinThePoles) {
    const LonLatBox frame = sg::map::FrameAround({{10, 40, 20, 50}, {15, 45, 22, 48}});
    EXPECT_DOUBLE_EQ(frame.west, 10 - 0.96);
    EXPECT_DOUBLE_EQ(frame.east, 22 + 0.96);
    EXPECT_DOUBLE_EQ(frame.south, 40 - 0.96);
    EXPECT_DOUBLE_EQ(frame.north, 50 + 0.96);
    EXPECT_DOUBLE_EQ(sg::map::FrameAround({{0, 85, 40, 89}}).north, 90);
    EXPECT_EQ(sg::map::FrameAround({}), (LonLatBox{-180, -90, 180, 90}));
}

TEST(MapGeometry, PlateCarreeIsNorthUpEastRightWithOneScale) {
    // 10 x 5 degrees into 1000 x 1000 pixels: 100 pixels a degree, the spare height centred.
    const MapProjection p = MapProjection::Fit({10, 40, 20, 45}, QRectF(0, 0, 1000, 1000));
    EXPECT_DOUBLE_EQ(p.PixelsPerDegree(), 100);
    const QPointF northWest = p.ToPixel(10, 45), southEast = p.ToPixel(20, 40);
    EXPECT_NEAR(northWest.x(), 0, 1e-9);
    EXPECT_NEAR(northWest.y(), 250, 1e-9);
    EXPECT_NEAR(southEast.x(), 1000, 1e-9);
    EXPECT_NEAR(southEast.y(), 750, 1e-9);
    EXPECT_GT(p.ToPixel(11, 42).x(), p.ToPixel(10.5, 42).x());  // east is right
    EXPECT_LT(p.ToPixel(11, 43).y(), p.ToPixel(11, 42).y());    // north is up
    const LonLat back = p.ToLonLat(QPointF(300, 600));
    EXPECT_NEAR(back[0], 13, 1e-9);
    EXPECT_NEAR(back[1], 41.5, 1e-9);
    const LonLatBox shown = p.Shown();
    EXPECT_NEAR(shown.south, 37.5, 1e-9);
    EXPECT_NEAR(shown.north, 47.5, 1e-9);
}

TEST(MapGeometry, TheSpareHeightOfAFitNeverReachesPastAPole) {
    // A wide frame near the north pole: the spare height goes south of it.
    const LonLatBox polar = MapProjection::Fit({40, 60, 180, 86}, QRectF(0, 0, 1600, 1000)).Shown();
    EXPECT_NEAR(polar.north, 90, 1e-9);
    EXPECT_GT(polar.south, -90);
    EXPECT_NEAR(polar.north - polar.south, 140.0 * 1000 / 1600, 1e-9);
    const LonLatBox southern = MapProjection::Fit({-60, -88, 60, -70}, QRectF(0, 0, 1600, 1000)).Shown();
    EXPECT_NEAR(southern.south, -90, 1e-9);
    // Taller than the world: centred on the equator.
    const LonLatBox tall = MapProjection::Fit({0, 70, 10, 80}, QRectF(0, 0, 100, 5000)).Shown();
    EXPECT_NEAR(tall.north + tall.south, 0, 1e-9);
}

TEST(MapGeometry, ImageCornersGoToTheFootprintsCornersNorthWestFirstClockwise) {
    // A scene tilted as a descending Landsat pass draws it, written from
    // the south-east corner on, counter-clockwise.
    const LonLat nw{10.0, 46.0}, ne{11.8, 45.7}, se{11.5, 44.2}, sw{9.7, 44.5};
    const auto corners = sg::map::ImageCorners({se, ne, nw, sw});
    ASSERT_TRUE(corners);
    EXPECT_EQ(*corners, (std::array<LonLat, 4>{nw, ne, se, sw}));
    // The same ring clockwise from another corner gives the same.
    EXPECT_EQ(*sg::map::ImageCorners({sw, nw, ne, se}), (std::array<LonLat, 4>{nw, ne, se, sw}));
    // A longer ring: its extreme points, the points along the edges passed over.
    const Ring dense{nw, {10.9, 45.85}, ne, {11.65, 44.95}, se, {10.6, 44.35}, sw, {9.85, 45.25}};
    EXPECT_EQ(*sg::map::ImageCorners(dense), (std::array<LonLat, 4>{nw, ne, se, sw}));
    // Across the antimeridian: compared as drawn.
    const auto across = sg::map::ImageCorners({{179.5, 11}, {-179.5, 11}, {-179.5, 10}, {179.5, 10}});
    ASSERT_TRUE(across);
    EXPECT_EQ((*across)[0], (LonLat{179.5, 11}));
    EXPECT_EQ((*across)[1], (LonLat{180.5, 11}));
    // No quadrilateral.
    EXPECT_FALSE(sg::map::ImageCorners({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_FALSE(sg::map::ImageCorners({{0, 0}, {1, 0}, {1, 1}}));
}

TEST(MapGeometry, GridStepsAndDegreeTexts) {
    EXPECT_DOUBLE_EQ(sg::map::GridStep(360), 45);
    EXPECT_DOUBLE_EQ(sg::map::GridStep(8), 1);
    EXPECT_DOUBLE_EQ(sg::map::GridStep(0.9), 0.1);
    EXPECT_EQ(sg::map::LongitudeText(190, 10), QString("170\u00b0W"));
    EXPECT_EQ(sg::map::LongitudeText(-30, 10), QString("30\u00b0W"));
    EXPECT_EQ(sg::map::LongitudeText(180, 10), QString("180\u00b0"));
    EXPECT_EQ(sg::map::LatitudeText(-12.5, 0.5), QString("12.5\u00b0S"));
    EXPECT_EQ(sg::map::LatitudeText(0, 1), QString("0\u00b0"));
}

} // namespace
