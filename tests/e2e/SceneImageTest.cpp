// The demo gateway's browse images as the review measures them: scenes taken
// with Landsat 7's scan line corrector off (from 31 May 2003) carry its wedge
// gaps, those before do not; and a demo listing has scenes on both sides.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cmath>
#include <fstream>

#include "SceneCatalog.h"
#include "SceneImage.h"
#include "review/Thumbnail.h"
#include "support/TempDir.h"

namespace {

double GapShareOf(const std::string& granule, sg::test::TempDir& dir) {
    const std::string path = dir.file(granule + ".jpg");
    std::ofstream(path, std::ios::binary) << *demo::SceneJpeg(granule);
    sg::review::ImageFacts facts;
    std::string error;
    EXPECT_TRUE(sg::review::MeasureImage(path, facts, &error)) << error;
    return facts.gapShare;
}

TEST(DemoSceneImage, ScenesFromTheEndOfMay2003OnHaveGapsTheReviewMeasures) {
    sg::test::TempDir dir;
    struct Case {
        const char* granule;
        bool slcOff;
    };
    const Case cases[] = {
        {"LE7008004199918250", false},  // 1 Jul 1999
        {"LE7101041200315050", false},  // 30 May 2003, the last day with the corrector
        {"LE7101041200315150", true},   // 31 May 2003
        {"LE7033037200400150", true},   // 1 Jan 2004
        {"LE7150200200536550", true},   // 31 Dec 2005
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.granule);
        const double gap = GapShareOf(c.granule, dir);
        if (c.slcOff) {
            // About a quarter of the scene, as with the real gaps (a fifth).
            EXPECT_GT(gap, 0.12);
            EXPECT_LT(gap, 0.35);
        } else {
            EXPECT_LT(gap, 0.02);
        }
    }
}

// The gaps are wedges: none on the centre line, widest at the east and west
// edges, in 14 bands along the track.
TEST(DemoSceneImage, SlcOffGapsAreWedgesWidestAtTheEdges) {
    const std::string& jpeg = *demo::SceneJpeg("LE7101041200400150");
    const QImage image = QImage::fromData(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())), "JPG");
    ASSERT_FALSE(image.isNull());
    const double side = image.width(), tilt = 0.18;
    // The share of black pixels along the track at `u` (a share of the side from the centre).
    auto blackAlong = [&](double u, int* runs) {
        int black = 0, count = 0, changes = 0;
        bool was = false;
        for (double v = -0.38 * side; v <= 0.38 * side; v += 0.5) {
            const double x = side / 2 + u * side * std::cos(tilt) - v * std::sin(tilt);
            const double y = side / 2 + u * side * std::sin(tilt) + v * std::cos(tilt);
            const bool dark = qGray(image.pixel(static_cast<int>(x), static_cast<int>(y))) < 12;
            black += dark;
            changes += dark && !was;
            was = dark;
            ++count;
        }
        if (runs) *runs = changes;
        return static_cast<double>(black) / count;
    };
    int centreRuns = 0, eastRuns = 0, westRuns = 0;
    EXPECT_LT(blackAlong(0.0, &centreRuns), 0.02);
    const double east = blackAlong(0.32, &eastRuns), west = blackAlong(-0.32, &westRuns);
    const double halfway = blackAlong(0.16, nullptr);
    EXPECT_GT(east, 0.3);
    EXPECT_GT(west, 0.3);
    EXPECT_GT(halfway, 0.12);
    EXPECT_LT(halfway, east - 0.1);
    EXPECT_NEAR(eastRuns, 13, 2);  // a gap between each two of the 14 bands
    EXPECT_NEAR(westRuns, 13, 2);
}

TEST(DemoSceneCatalog, AListingOfFewScenesSpansTheYearsAcrossTheEndOfMay2003) {
    const std::vector<demo::Scene> scenes = demo::MakeScenes(8);
    ASSERT_EQ(scenes.size(), 8u);
    int after = 0;
    for (const demo::Scene& s : scenes) {
        const int year = std::stoi(s.granule.substr(9, 4)), day = std::stoi(s.granule.substr(13, 3));
        after += year > 2003 || (year == 2003 && day >= 151);
        EXPECT_NE(s.acquired.find(s.granule.substr(9, 4)), std::string::npos) << s.acquired;
    }
    EXPECT_EQ(after, 3);
    EXPECT_EQ(scenes.front().acquired.substr(0, 11), "1 Jul 1999,");
    // Distinct times and names, in order.
    for (std::size_t i = 1; i < scenes.size(); ++i) EXPECT_NE(scenes[i].imageName, scenes[i - 1].imageName);
    // A long listing still takes one day per scene, as the STAC archive's items do.
    for (const int i : {1, 2, 500, 2377}) {
        EXPECT_EQ(demo::SceneAt(i, 5000).granule, demo::SceneAt(i).granule);
        EXPECT_EQ(demo::MakeScenes(3000)[static_cast<std::size_t>(std::min(i, 3000) - 1)].acquired, demo::SceneAt(i).acquired);
    }
}

} // namespace
