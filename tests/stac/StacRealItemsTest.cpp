// The reader on answers and items that public STAC servers really wrote
// (the folder stac-real beside the project; skipped without it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "stac/StacItems.h"
#include "support/TempDir.h"

namespace {

// The environment variable wins when it is set and not empty; otherwise the path compiled in
// through the macro of the same name is used. The quoted name is not touched by the preprocessor,
// so the two do not collide.
std::filesystem::path RealFolder() {
    if (const char* dir = std::getenv("SG_STAC_REAL_DIR"); dir != nullptr && *dir != '\0') return dir;
    return SG_STAC_REAL_DIR;
}

// No asset key is passed, so these tests see the automatic choice of asset.
sg::stac::StacItems Parse(const std::filesystem::path& file) {
    return sg::stac::ParseItems(sg::test::TempDir::ReadFile(file.string()));
}

// 19 is the length of a text such as 2000-01-15T10:22:33, so an item whose date could not be read,
// and is therefore empty, fails here. The image name is held to the rule for ids, which its
// extension also meets.
bool Sensible(const sg::stac::StacItem& item) {
    return !item.id.empty() && item.acquired.size() == 19 && sg::stac::IsSafeItemId(item.image);
}

TEST(StacRealItems, EveryItemAndPageReadsSensibly) {
    const std::filesystem::path real = RealFolder();
    // directory_iterator throws on a folder that is not there; this check turns absent data into a
    // skipped test.
    if (!std::filesystem::is_directory(real / "items")) GTEST_SKIP() << real << " is not there";
    std::size_t read = 0;
    for (const char* sub : {"items", "pages"}) {
        for (const auto& entry : std::filesystem::directory_iterator(real / sub)) {
            if (entry.path().extension() != ".json") continue;
            SCOPED_TRACE(entry.path().filename().string());
            const sg::stac::StacItems parsed = Parse(entry.path());
            EXPECT_EQ(parsed.skipped, 0u);
            // front() is evaluated only when the check fails, that is when there is a notice to
            // show, so it is not called on an empty list.
            EXPECT_TRUE(parsed.notices.empty()) << parsed.notices.front();
            for (const sg::stac::StacItem& item : parsed.items) {
                SCOPED_TRACE(item.id);
                EXPECT_TRUE(Sensible(item)) << item.image << " " << item.acquired;
                // An exact match also shows that no character of the id had to be replaced to make
                // the file name.
                EXPECT_EQ(item.image, item.id + std::string(sg::stac::ExtensionOf(item.format)));
                // A chosen asset has an address (absolute) or says why not.
                if (!item.assetKey.empty()) {
                    EXPECT_TRUE(item.link.find("://") != std::string::npos || !item.linkProblem.empty()) << item.link;
                }
                ++read;
            }
        }
    }
    // Without a lower bound the test would pass on empty folders, since the loops would then check
    // nothing.
    EXPECT_GT(read, 40u);
}

TEST(StacRealItems, UsgsPlanetaryComputerAndEarthSearchShapes) {
    const std::filesystem::path real = RealFolder();
    if (!std::filesystem::is_directory(real / "items")) GTEST_SKIP() << real << " is not there";

    // USGS STAC 0.7: a date-only datetime, eo:platform, path and row as short texts, no roles.
    const auto l8 = Parse(real / "items/LC08_L2SP_005009_20150710_20200908_02_T2_SR_stac.json");
    ASSERT_EQ(l8.items.size(), 1u);
    // A date without a time is filled up with midnight, which keeps the text at 19 characters.
    EXPECT_EQ(l8.items[0].acquired, "2015-07-10T00:00:00");
    EXPECT_EQ(l8.items[0].platform, "LANDSAT_8");
    EXPECT_EQ(l8.items[0].wrsPath, 5);
    EXPECT_EQ(l8.items[0].wrsRow, 9);
    EXPECT_EQ(l8.items[0].assetKey, "reduced_resolution_browse");
    // The name is made from the item's id, so it lacks the _SR_stac of the file that was read.
    EXPECT_EQ(l8.items[0].image, "LC08_L2SP_005009_20150710_20200908_02_T2.jpg");
    EXPECT_EQ(l8.stacVersion, "0.7.0");

    // The Landsat 7 scene of 2007 is one with gaps.
    const auto le07 = Parse(real / "items/LE07_L2SP_167064_20070321_20200913_02_T1_SR_stac.json");
    ASSERT_EQ(le07.items.size(), 1u);
    EXPECT_EQ(le07.items[0].acquired, "2007-03-21T00:00:00");
    EXPECT_EQ(le07.items[0].platform, "LANDSAT_7");
    EXPECT_EQ(le07.items[0].wrsPath, 167);
    EXPECT_EQ(le07.items[0].wrsRow, 64);

    // STAC 1.0: fractional seconds dropped.
    const auto lt05 = Parse(real / "items/LT05_L2SP_010067_19860424_20200918_02_T2_SR_stac.json");
    // Dropping the fraction brings this date to the same 19 characters as the others; nothing is
    // rounded up into the seconds field's width.
    EXPECT_EQ(lt05.items[0].acquired, "1986-04-24T14:54:18");
    EXPECT_EQ(lt05.items[0].assetKey, "reduced_resolution_browse");

    // Planetary Computer's Landsat: PNG previews only.
    const auto pc = Parse(real / "pages/pc-landsat-1.json");
    ASSERT_EQ(pc.items.size(), 10u);
    for (const auto& item : pc.items) {
        EXPECT_EQ(item.assetKey, "rendered_preview") << item.id;
        EXPECT_EQ(item.format, sg::stac::ImageFormat::Png) << item.id;
        EXPECT_EQ(item.image, item.id + ".png");
        // The address goes on with a query after preview.png, so the test looks inside the link
        // and not at its end. The .png of the image name likewise goes with the format and not
        // with the end of the address.
        EXPECT_NE(item.link.find("preview.png?"), std::string::npos) << item.link;
    }
    EXPECT_EQ(pc.items[0].wrsPath, 84);
    EXPECT_EQ(pc.items[0].wrsRow, 82);
    EXPECT_EQ(pc.items[0].platform, "landsat-9");

    // Planetary Computer's NAIP: the JPEG thumbnail before the PNG overview.
    const auto naip = Parse(real / "pages/pc-naip-1.json");
    ASSERT_FALSE(naip.items.empty());
    EXPECT_EQ(naip.items[0].assetKey, "thumbnail");
    EXPECT_EQ(naip.items[0].format, sg::stac::ImageFormat::Jpeg);

    // Earth Search: a Sentinel-2 thumbnail; a Landsat browse.
    const auto es = Parse(real / "pages/es-multi-1.json");
    // Two items of different kinds on one page show that the asset is chosen for each item by
    // itself. The size is asserted because items[1] is read below.
    ASSERT_EQ(es.items.size(), 2u);
    EXPECT_EQ(es.items[0].assetKey, "thumbnail");
    EXPECT_EQ(es.items[0].acquired, "2023-10-08T18:02:55");
    EXPECT_EQ(es.items[1].assetKey, "reduced_resolution_browse");
    EXPECT_EQ(es.items[1].wrsPath, 33);
}

} // namespace
