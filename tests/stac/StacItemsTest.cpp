/*
 * Checks how the text of a STAC listing becomes a list of items: which asset is chosen as the
 * picture, what name, format and address it gets, and how dates, path and row, footprints and the
 * search box are read. ParseItems is given the items.geojson fixture or a short JSON text written
 * in the test, and the fields it returns are compared. The helpers for ids, dates and grid codes
 * are also called directly. A text of the wrong shape throws StepError, while a detail that cannot
 * be read leaves an empty field in an item that is still listed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stac/StacItems.h"
#include "StacFixtures.h"
#include "state/StepError.h"

namespace {

using sg::stac::ParseItems;
using sg::stac::StacItem;

// One row of the table below. An empty optional means the item must hold no value, which is not
// the same as zero: the second scene has a cloud cover of 0.0, the third has none.
struct Expected {
    const char* image;
    sg::stac::ImageFormat format;
    const char* acquired;
    const char* link;
    std::optional<double> cloud;
    std::optional<int> path, row;
    const char* platform;
};

constexpr auto Jpeg = sg::stac::ImageFormat::Jpeg;
constexpr auto Png = sg::stac::ImageFormat::Png;

TEST(StacItems, OneSceneEachInFileOrderWithTheBrowseAssetChosen) {
    const sg::stac::StacItems parsed = ParseItems(sg::test::StacFixture("items.geojson"));
    EXPECT_EQ(parsed.stacVersion, "1.0.0");
    const Expected expected[] = {
        // reduced_resolution_browse before the thumbnail that comes first in the file
        {"LE07_044034_20000115.jpg", Jpeg, "2000-01-15T10:22:33", "http://stac.test/browse/1.jpg", 12.5, 44, 34, "landsat-7"},
        // the first overview among the JPEGs (a parameter in its type), path and row from grid:code
        {"LE07_045033_20000124.jpg", Jpeg, "2000-01-24T10:28:05", "http://stac.test/preview/2.jpg", 0.0, 45, 33, "landsat-7"},
        // a browse asset that is no JPEG: the thumbnail; a null datetime: the start of the span
        {"scene.3_b-c.jpg", Jpeg, "2000-02-01T00:00:00", "http://stac.test/thumb/3.jpg", std::nullopt, std::nullopt,
         std::nullopt, ""},
        // an id that is no file name gives a name made plain
        {"_._escape.jpg", Jpeg, "2000-02-09T10:00:00", "http://stac.test/thumb/4.jpg", std::nullopt, std::nullopt,
         std::nullopt, ""},
        // no JPEG asset at all: the PNG thumbnail, named .png; path and row as numbers
        {"no-jpeg.png", Png, "2000-02-17T10:00:00", "http://stac.test/thumb/5.png", std::nullopt, 46, 32, ""},
    };
    // ASSERT, because the loop uses one index for both lists: a longer result would read past the
    // end of expected.
    ASSERT_EQ(parsed.items.size(), std::size(expected));
    for (std::size_t i = 0; i < parsed.items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        const StacItem& item = parsed.items[i];
        EXPECT_EQ(item.image, expected[i].image);
        EXPECT_EQ(item.format, expected[i].format);
        EXPECT_EQ(item.acquired, expected[i].acquired);
        EXPECT_EQ(item.link, expected[i].link);
        EXPECT_EQ(item.cloudCover, expected[i].cloud);
        EXPECT_EQ(item.wrsPath, expected[i].path);
        EXPECT_EQ(item.wrsRow, expected[i].row);
        EXPECT_EQ(item.platform, expected[i].platform);
    }
    // The id keeps its raw text and just the image name is changed: in "../escape" the leading dot
    // and the slash turn into underscores, the second dot stays, giving "_._escape.jpg".
    EXPECT_EQ(parsed.items[3].id, "../escape");
}

TEST(StacItems, AnAssetChosenByKeyWhateverItsType) {
    // A key as second argument replaces the choice by role and type. The first item now gives
    // thumb/1.jpg, where the test above got browse/1.jpg, and the fifth gives its PNG.
    const sg::stac::StacItems parsed = ParseItems(sg::test::StacFixture("items.geojson"), "thumbnail");
    ASSERT_EQ(parsed.items.size(), 5u);
    EXPECT_EQ(parsed.items[0].link, "http://stac.test/thumb/1.jpg");
    EXPECT_EQ(parsed.items[1].link, "http://stac.test/thumb/2.jpg");
    EXPECT_EQ(parsed.items[4].link, "http://stac.test/thumb/5.png");
    // A key that the first item lacks does not throw. The item stays listed, and the empty link
    // and assetKey tell that nothing was chosen.
    const sg::stac::StacItems none = ParseItems(sg::test::StacFixture("items.geojson"), "visual");
    EXPECT_EQ(none.items[0].link, "");
    EXPECT_EQ(none.items[0].assetKey, "");
}

TEST(StacItems, RelativeHrefsAreTakenFromTheItemsOwnAddress) {
    // The first feature has a self link, so "./a_thumb.jpg" replaces the last segment, a.json, of
    // that address. The second has no self link and so no base.
    const auto parsed = ParseItems(R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":"a","links":[{"rel":"self","href":"http://h/collections/c/items/a.json"}],
         "assets":{"thumbnail":{"href":"./a_thumb.jpg","type":"image/jpeg"}}},
        {"type":"Feature","id":"b","assets":{"thumbnail":{"href":"b_thumb.jpg","type":"image/jpeg"}}}]})");
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].link, "http://h/collections/c/items/a_thumb.jpg");
    // Nothing to take it from: no link, and the reason why; never the href as it stands.
    EXPECT_EQ(parsed.items[1].link, "");
    EXPECT_NE(parsed.items[1].linkProblem.find("no usable link"), std::string::npos) << parsed.items[1].linkProblem;
    // linkProblem stays empty when the link was resolved, so a filled one can be taken as the sign
    // of failure.
    EXPECT_EQ(parsed.items[0].linkProblem, "");
}

TEST(StacItems, TextsThatAreNoItemCollectionAreRefused) {
    // The cases go from no JSON at all, through JSON of another kind, to a collection whose
    // features are missing or are an object, and end with text left over after a complete
    // collection. The lone Feature here has no id and is refused; the one below has an id and
    // passes.
    for (const char* text : {"", "not json", "[]", R"({"type":"Feature"})", R"({"type":"Collection","features":[]})",
                             R"({"type":"FeatureCollection","features":{}})", "42", R"({"features":[]})",
                             R"({"type":"FeatureCollection"})", R"({"type":"FeatureCollection","features":[]} x)"}) {
        EXPECT_THROW(ParseItems(text), sg::StepError) << text;
    }
    // A single item saved alone is a listing of one; an empty collection one of none.
    EXPECT_EQ(ParseItems(R"({"type":"Feature","id":"x","stac_version":"1.1.0"})").stacVersion, "1.1.0");
    EXPECT_TRUE(ParseItems(R"({"type":"FeatureCollection","features":[]})").items.empty());
}

TEST(StacItems, SafeIdsDatesAndGridCodes) {
    // Letters, digits, dot, hyphen and underscore pass. In the second list one other character is
    // enough to refuse an id, and so is having no character.
    for (const char* id : {"LE07_L1TP_044034_20000115_20200918_02_T1", "a", "A.b-c_9", "..", "-"}) {
        EXPECT_TRUE(sg::stac::IsSafeItemId(id)) << id;
    }
    for (const char* id : {"", "a/b", "a b", "a\\b", "é", "a:b", "x\n"}) {
        EXPECT_FALSE(sg::stac::IsSafeItemId(id)) << id;
    }
    // The result has a T between date and time and no zone mark. A blank in place of the T is
    // accepted, but a date with slashes gives an empty text, not an exception.
    EXPECT_EQ(sg::stac::AcquiredText("2000-01-15T10:22:33Z"), "2000-01-15T10:22:33");
    EXPECT_EQ(sg::stac::AcquiredText("2000-01-15 10:22:33"), "2000-01-15T10:22:33");
    EXPECT_EQ(sg::stac::AcquiredText("2000/01/15T10:22:33Z"), "");
    // The six digits are split three and three and read as numbers, so 044034 gives 44 and 34.
    // Five or seven digits, a letter among them or another prefix give no value.
    EXPECT_EQ(sg::stac::WrsFromGridCode("WRS2-044034"), std::make_pair(44, 34));
    for (const char* code : {"", "WRS2-04403", "WRS1-044034", "WRS2-0440345", "WRS2-04403a", "MGRS-33UUP"}) {
        EXPECT_EQ(sg::stac::WrsFromGridCode(code), std::nullopt) << code;
    }
}

} // namespace

namespace {

TEST(StacItems, FootprintsAndTheSearchBox) {
    const std::string text = R"({"type": "FeatureCollection",
      "scenegrab:search": {"bbox": [-122.5, 37.0, -121.0, 38.5]},
      "features": [
        {"type": "Feature", "id": "poly", "geometry": {"type": "Polygon",
          "coordinates": [[[-122, 37], [-121, 37.2], [-121.2, 38], [-122.2, 37.8], [-122, 37]]]}},
        {"type": "Feature", "id": "multi", "geometry": {"type": "MultiPolygon",
          "coordinates": [[[[179, 10], [-179, 10], [-179, 11], [179, 11]]], [[[0, 0], [1, 0], [1, 1]]]]}},
        {"type": "Feature", "id": "point", "geometry": {"type": "Point", "coordinates": [1, 2]}},
        {"type": "Feature", "id": "two", "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [1, 1], [0, 0]]]}},
        {"type": "Feature", "id": "none", "geometry": null}
      ]})";
    const sg::stac::StacItems parsed = ParseItems(text);
    ASSERT_EQ(parsed.items.size(), 5u);
    using Ring = std::vector<std::array<double, 2>>;
    // The ring in the text has five positions, the last repeating the first; the footprint drops
    // the repeat and keeps four.
    EXPECT_EQ(parsed.items[0].footprint, (Ring{{-122, 37}, {-121, 37.2}, {-121.2, 38}, {-122.2, 37.8}}));
    // Of the two polygons the one listed first is kept. Its ring is not closed, so all four points
    // stay, and the longitudes 179 and -179 are passed on unchanged.
    EXPECT_EQ(parsed.items[1].footprint, (Ring{{179, 10}, {-179, 10}, {-179, 11}, {179, 11}}));
    EXPECT_TRUE(parsed.items[2].footprint.empty());
    // Without the closing point this ring has two points, too few for an area, so the footprint is
    // empty, as it is for a point or a null geometry.
    EXPECT_TRUE(parsed.items[3].footprint.empty());
    EXPECT_TRUE(parsed.items[4].footprint.empty());
    // The box comes from the collection's own "scenegrab:search" member, not from the features.
    // ASSERT guards the dereference on the next line.
    ASSERT_TRUE(parsed.searchBox.has_value());
    EXPECT_EQ(*parsed.searchBox, (std::array<double, 4>{-122.5, 37.0, -121.0, 38.5}));
    EXPECT_FALSE(ParseItems(sg::test::StacFixture("items.geojson")).searchBox.has_value());
}

} // namespace
