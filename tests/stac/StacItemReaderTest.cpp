// The STAC item reader on the shapes real servers write: browse assets
// without types, PNG previews, ids that are no file names, older time and
// property shapes, items that cannot be read, and files built to break it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StacFixtures.h"
#include "stac/StacItems.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

using sg::stac::ImageFormat;
using sg::stac::ParseItems;

// A collection of the given features.
std::string Collection(const std::vector<std::string>& features) {
    // Pastes the features as they are, so a test can put a number, null or a broken item in the
    // place of a feature. An empty list gives an empty array.
    std::string text = R"({"type":"FeatureCollection","features":[)";
    for (std::size_t i = 0; i < features.size(); ++i) text += (i ? "," : "") + features[i];
    return text + "]}";
}

// Takes the members of "assets" without the outer braces. The id is fixed to S1, so the expected
// image names are S1 with the extension of the chosen asset.
std::string WithAssets(const std::string& assets) {
    return R"({"type":"Feature","id":"S1","properties":{"datetime":"2000-01-15T10:22:33Z"},"assets":{)" + assets +
           "}}";
}

TEST(StacItemReader, BrowseAssetsAsRealServersWriteThem) {
    const struct {
        const char* what;
        const char* assets;
        // The asset the reader should choose, or "" where none of them serves as a browse image.
        // The item is read in that case too, with the name S1.jpg and the JPEG format as its
        // defaults.
        const char* key;
        const char* image;
        ImageFormat format;
    } cases[] = {
        {"CMR-STAC: numbered thumbnails without type, the first in the file",
         R"("download":{"href":"https://d/x.hdf","roles":["data"]},
            "thumbnail_0":{"href":"https://b/S1_a.jpg","title":"Browse","roles":["thumbnail"]},
            "thumbnail_1":{"href":"https://b/S1_b.jpg","title":"Browse","roles":["thumbnail"]},
            "metadata":{"href":"https://m/S1.json","type":"application/json"})",
         "thumbnail_0", "S1.jpg", ImageFormat::Jpeg},
        {"the href's path judged, its query and case aside",
         R"("browse":{"href":"https://b/S1.JPEG?sig=a.png&x=1","roles":["thumbnail"]})", "browse", "S1.jpg",
         ImageFormat::Jpeg},
        {"Planetary Computer's Landsat: only a PNG overview",
         R"("rendered_preview":{"href":"https://pc/item/preview.png?collection=landsat-c2-l2&item=S1",
            "type":"image/png","roles":["overview"]},
            "red":{"href":"https://pc/red.tif","type":"image/tiff; application=geotiff","roles":["data"]})",
         "rendered_preview", "S1.png", ImageFormat::Png},
        {"a JPEG thumbnail before a PNG overview",
         R"("rendered_preview":{"href":"https://pc/preview.png","type":"image/png","roles":["overview"]},
            "thumbnail":{"href":"https://pc/thumb.jpg","type":"image/jpeg","roles":["thumbnail"]})",
         "thumbnail", "S1.jpg", ImageFormat::Jpeg},
        {"USGS 0.7: no roles, the reduced resolution browse first",
         R"("thumbnail":{"href":"https://u/S1_thumb_small.jpeg","type":"image/jpeg"},
            "reduced_resolution_browse":{"href":"https://u/S1_thumb_large.jpeg","type":"image/jpeg"})",
         "reduced_resolution_browse", "S1.jpg", ImageFormat::Jpeg},
        {"a JPEG overview before the thumbnails",
         R"("thumbnail":{"href":"https://u/t.jpg","type":"image/jpeg"},
            "preview":{"href":"https://u/p","type":"image/jpeg","roles":["overview"]})",
         "preview", "S1.jpg", ImageFormat::Jpeg},
        {"a PNG thumbnail without type, named by its role",
         R"("quicklook":{"href":"https://u/q.png","roles":["thumbnail"]},
            "data":{"href":"https://u/d.tif","type":"image/tiff"})",
         "quicklook", "S1.png", ImageFormat::Png},
        {"a key that only begins like a thumbnail's is none",
         R"("thumbnail_large":{"href":"https://u/t.jpg","type":"image/jpeg"})", "", "S1.jpg", ImageFormat::Jpeg},
        {"an href whose path is no image, without type",
         R"("thumbnail":{"href":"https://u/thumb?format=jpg"})", "", "S1.jpg", ImageFormat::Jpeg},
    };
    // Each case is parsed as a collection of its own, so no name is changed by a clash with
    // another case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = ParseItems(Collection({WithAssets(c.assets)}));
        ASSERT_EQ(parsed.items.size(), 1u);
        EXPECT_EQ(parsed.items[0].assetKey, c.key);
        EXPECT_EQ(parsed.items[0].image, c.image);
        EXPECT_EQ(parsed.items[0].format, c.format);
        // Link and key must be empty together: an asset chosen without a link, or a link without
        // an asset, fails here.
        EXPECT_EQ(parsed.items[0].link.empty(), std::string(c.key).empty()) << parsed.items[0].link;
    }

    // --asset still overrides, whatever the asset is; its format is judged the same way.
    const std::string both = WithAssets(R"("thumbnail":{"href":"https://u/t.jpg","type":"image/jpeg"},
        "rendered_preview":{"href":"https://u/p.png?x=1"},"red":{"href":"https://u/red.tif"})");
    // The second argument is the key of the asset to take. The path ends in .png once the query
    // ?x=1 is set aside, so the image is a PNG although no type is given.
    const auto preview = ParseItems(Collection({both}), "rendered_preview");
    EXPECT_EQ(preview.items[0].link, "https://u/p.png?x=1");
    EXPECT_EQ(preview.items[0].image, "S1.png");
    // An asset asked for by key is taken even if its path is neither a JPEG nor a PNG. The link
    // leads to the .tif, and the image name keeps the default extension.
    const auto red = ParseItems(Collection({both}), "red");
    EXPECT_EQ(red.items[0].link, "https://u/red.tif");
    EXPECT_EQ(red.items[0].image, "S1.jpg");
}

TEST(StacItemReader, IdsThatAreNoFileNameGetPlainDistinctNames) {
    // The order matters, since positions counted from 1 go into some names: the empty id is third
    // and becomes item-3, the second "dup" is seventh and becomes dup-7. The long number is the
    // largest unsigned 64-bit value, which would lose digits if read as a double.
    const auto parsed = ParseItems(Collection({
        R"({"id":"SC:AST_L1T.003:2164151"})",
        R"({"id":".hidden"})",
        R"({"id":""})",
        R"({"id":"a/b\\c d"})",
        R"({"id":"é"})",
        R"({"id":"dup"})",
        R"({"id":"dup"})",
        R"({"id":18446744073709551615})",
        R"({"id":-5})",
        R"({"id":"a_b"})",
        R"({"id":"dup","assets":{"thumbnail":{"href":"https://u/t.png"}}})",
    }));
    const struct {
        const char* id;
        // Characters that do not belong in a plain file name become one underscore per byte, so
        // "é", two bytes in UTF-8, gives two. A dot at the start is replaced as well, so no hidden
        // file arises. The last "dup" needs no suffix, because dup.png does not clash with
        // dup.jpg.
        const char* image;
    } expected[] = {
        {"SC:AST_L1T.003:2164151", "SC_AST_L1T.003_2164151.jpg"},
        {".hidden", "_hidden.jpg"},
        {"", "item-3.jpg"},
        {"a/b\\c d", "a_b_c_d.jpg"},
        {"é", "__.jpg"},
        {"dup", "dup.jpg"},
        {"dup", "dup-7.jpg"},
        {"18446744073709551615", "18446744073709551615.jpg"},
        {"-5", "-5.jpg"},
        {"a_b", "a_b.jpg"},
        {"dup", "dup.png"},
    };
    ASSERT_EQ(parsed.items.size(), std::size(expected));
    for (std::size_t i = 0; i < parsed.items.size(); ++i) {
        // Only the image name is changed. The id stays as the file has it, so repeated and empty
        // ids remain visible to the caller.
        EXPECT_EQ(parsed.items[i].id, expected[i].id) << i;
        EXPECT_EQ(parsed.items[i].image, expected[i].image) << i;
    }
    // The first of two that coincide after the change keeps its name.
    const auto clash = ParseItems(Collection({R"({"id":"a:b"})", R"({"id":"a_b"})", R"({"id":"a b"})"}));
    // "a:b" becomes a_b and comes first, so it keeps that name. The second item has the id "a_b"
    // itself and still takes a suffix, its position 2, because the name is already used.
    EXPECT_EQ(clash.items[0].image, "a_b.jpg");
    EXPECT_EQ(clash.items[1].image, "a_b-2.jpg");
    EXPECT_EQ(clash.items[2].image, "a_b-3.jpg");
    // A PNG's suffix goes before its extension too.
    const std::string png = R"({"id":"p","assets":{"thumbnail":{"href":"https://u/p.png"}}})";
    const auto pngs = ParseItems(Collection({png, png}));
    EXPECT_EQ(pngs.items[0].image, "p.png");
    EXPECT_EQ(pngs.items[1].image, "p-2.png");
}

// The properties are members without braces and may be empty, which gives an item with
// "properties":{}. The id must need no escaping.
std::string WithProperties(const std::string& id, const std::string& properties) {
    return R"({"type":"Feature","id":")" + id + R"(","properties":{)" + properties + "}}";
}

TEST(StacItemReader, TimesOfOlderAndOtherServersInUtc) {
    const struct {
        const char* properties;
        // Always UTC, without fraction or zone. 22:00 at -05:00 is 03:00 of the next day, and
        // 02:30 at +05:30 on 1 January is 21:00 of the year before. Fractions are cut, not
        // rounded, so 59.999 stays 59. A date that does not exist, such as 2001-02-29, gives an
        // empty text.
        const char* acquired;
    } cases[] = {
        {R"("datetime":"2010-01-09")", "2010-01-09T00:00:00"},
        {R"("datetime":null,"start_datetime":"2000-02-01T10:00:00Z","end_datetime":"2000-02-02T00:00:00Z")",
         "2000-02-01T10:00:00"},
        {R"("start_datetime":"2000-02-01T10:00:00Z")", "2000-02-01T10:00:00"},
        {R"("datetime":"2003-05-30T22:00-05:00")", "2003-05-31T03:00:00"},
        {R"("datetime":"2003-05-30T22:00:59.999-05:00")", "2003-05-31T03:00:59"},
        {R"("datetime":"2004-01-01T02:30:00+05:30")", "2003-12-31T21:00:00"},
        {R"("datetime":"2000-02-28T23:30:00-01:00")", "2000-02-29T00:30:00"},
        {R"("datetime":"2000-01-15T10:22:33.123456Z")", "2000-01-15T10:22:33"},
        {R"("datetime":"2000-01-15T10:22Z")", "2000-01-15T10:22:00"},
        {R"("datetime":"2000-01-15t10:22:33.5+02:00")", "2000-01-15T08:22:33"},
        {R"("datetime":"2000-01-15T10:22:33+0200")", "2000-01-15T08:22:33"},
        {R"("datetime":"2001-02-29")", ""},
        {R"("datetime":"2000-01-15T25:00:00Z")", ""},
        {R"("datetime":"yesterday")", ""},
        {R"("datetime":20000115)", ""},
        {"", ""},
    };
    std::vector<std::string> features;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The ids count from 1, so that the number in a notice is the position of the case in the
        // table above.
        features.push_back(WithProperties("t" + std::to_string(i + 1), cases[i].properties));
    }
    const auto parsed = ParseItems(Collection(features));
    ASSERT_EQ(parsed.items.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(parsed.items[i].acquired, cases[i].acquired) << cases[i].properties;
    }
    // One notice names the items without a time.
    ASSERT_EQ(parsed.notices.size(), 1u);
    // The five cases from the twelfth on have no usable time: a missing leap day, hour 25, a word,
    // a number in place of a text, and no property. A time that cannot be read costs the item only
    // its time, not its place in the result.
    EXPECT_EQ(parsed.notices[0],
              "5 items give no readable acquisition time (datetime or start_datetime): t12, t13, t14, t15, t16");
    EXPECT_TRUE(ParseItems(Collection({WithProperties("x", R"("datetime":"2000-01-15")")})).notices.empty());
}

TEST(StacItemReader, PlatformsAndWrsNumbersOfEveryShapeAndNoneWrapped) {
    const struct {
        const char* properties;
        // Empty means that no number was accepted. 4294967340 is 2^32 + 44 and would turn into a
        // believable path 44 if cut to 32 bits, so the range must be checked before the
        // conversion. "021" is 21, read as decimal despite its zero, and 44.0 is accepted where
        // 44.5 is not.
        std::optional<int> path, row;
        // "platform" is preferred to "eo:platform", which serves where the first is absent. An
        // item with neither has an empty platform.
        const char* platform;
    } cases[] = {
        {R"("eo:platform":"LANDSAT_7","landsat:wrs_path":"5","landsat:wrs_row":"9")", 5, 9, "LANDSAT_7"},
        {R"("platform":"landsat-7","eo:platform":"other","landsat:wrs_path":"021","landsat:wrs_row":30)", 21, 30,
         "landsat-7"},
        {R"("eo:column":"044","eo:row":"034")", 44, 34, ""},
        {R"("landsat:wrs_path":44.0,"landsat:wrs_row":"034")", 44, 34, ""},
        {R"("landsat:wrs_path":4294967340,"landsat:wrs_row":18446744073709551615)", std::nullopt, std::nullopt, ""},
        {R"("landsat:wrs_path":1e400,"landsat:wrs_row":-1e400)", std::nullopt, std::nullopt, ""},
        {R"("landsat:wrs_path":-3,"landsat:wrs_row":"1000")", std::nullopt, std::nullopt, ""},
        {R"("landsat:wrs_path":44.5,"landsat:wrs_row":"3a")", std::nullopt, std::nullopt, ""},
        {R"("landsat:wrs_path":4294967340,"grid:code":"WRS2-045033")", 45, 33, ""},
    };
    std::vector<std::string> features;
    // All cases share the id "w". That changes their image names but none of the fields compared
    // here.
    for (const auto& c : cases) features.push_back(WithProperties("w", c.properties));
    // A number beyond what a double holds, anywhere in an item, spoils no field but its own.
    features.push_back(WithProperties("big", R"("eo:cloud_cover":1e400,"datetime":"2000-01-15","n":)" +
                                                 std::string(400, '9')));
    const auto parsed = ParseItems(Collection(features));
    // The extra one is the item "big", with a cloud cover of 1e400 and an integer of 400 digits,
    // both beyond the range of a double.
    ASSERT_EQ(parsed.items.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(parsed.items[i].wrsPath, cases[i].path) << cases[i].properties;
        EXPECT_EQ(parsed.items[i].wrsRow, cases[i].row) << cases[i].properties;
        EXPECT_EQ(parsed.items[i].platform, cases[i].platform) << cases[i].properties;
    }
    // The cover is absent rather than 0 or infinite, and the date beside it is read as usual.
    EXPECT_FALSE(parsed.items.back().cloudCover);
    EXPECT_EQ(parsed.items.back().acquired, "2000-01-15T00:00:00");
    // Texts that look like such numbers stay as they are.
    const auto text = ParseItems(Collection({R"({"id":"1e400\"9","properties":{"platform":"-1e400"}})"}));
    // The escaped quote lies inside the id, so the digits before it are still text and must not be
    // replaced like a number.
    EXPECT_EQ(text.items[0].id, "1e400\"9");
    EXPECT_EQ(text.items[0].platform, "-1e400");
}

TEST(StacItemReader, ItemsThatCannotBeReadAreSkippedWithOneNotice) {
    // Eight features, two of them readable. Besides a missing id, a null and a fractional number
    // such as 1.5 count as no id, although whole numbers are accepted elsewhere.
    const auto parsed = ParseItems(Collection({"42", R"({"type":"Feature"})", R"({"id":"ok"})", "null",
                                               R"({"id":1.5})", R"(["a"])", R"({"id":"two"})", R"({"id":null})"}));
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].id, "ok");
    // The position counts from 1 over all features, skipped ones included, so "ok" is 3 and not 1.
    // The notices use the same count, and a reader can find the item in the file.
    EXPECT_EQ(parsed.items[0].position, 3u);
    EXPECT_EQ(parsed.items[1].id, "two");
    EXPECT_EQ(parsed.skipped, 6u);
    ASSERT_EQ(parsed.notices.size(), 2u);  // and one for the items without a time
    // The notice of the skipped items comes before the one about times. It gives each reason with
    // its position, in file order, on one line.
    EXPECT_EQ(parsed.notices[0],
              "6 items skipped: item 1 is not a JSON object; item 2 has no id; item 4 is not a JSON object; "
              "item 5 has no id; item 6 is not a JSON object; item 8 has no id");
    EXPECT_TRUE(ParseItems(Collection({R"({"id":"a","properties":{"datetime":"2000-01-15"}})"})).notices.empty());
}

TEST(StacItemReader, DeepNestingIsRefusedWithoutCrashing) {
    // 100000 levels would exhaust the stack of a parser that calls itself for each level, and that
    // cannot be caught as an exception. The reader has to count levels and throw a StepError
    // first.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The nesting sits in three places: in a property of an item, in the place of a feature, and
    // in a member outside the features. The limit must hold on each of these paths through the
    // reader.
    for (const std::string& text :
         {Collection({R"({"id":"a","properties":{"x":)" + deep + "}}"}), Collection({deep}),
          R"({"type":"FeatureCollection","links":)" + deep + R"(,"features":[]})"}) {
        try {
            ParseItems(text);
            ADD_FAILURE() << "accepted";
        } catch (const sg::StepError& e) {
            EXPECT_NE(std::string(e.what()).find("deeper than"), std::string::npos) << e.what();
        }
    }
    // Here the nesting is the document itself, without any collection around it. Only the type of
    // the error is checked.
    EXPECT_THROW(ParseItems(deep), sg::StepError);
    // Nesting a real item needs, and well beyond, reads.
    const std::string fifty = std::string(50, '[') + std::string(50, ']');
    // 50 brackets and the few levels of the collection around them stay below the limit, which
    // shows that the check does not refuse moderate nesting.
    EXPECT_EQ(ParseItems(Collection({R"({"id":"a","properties":{"x":)" + fifty + "}}"})).items.size(), 1u);
}

TEST(StacItemReader, RelativeHrefsResolvedOrRefusedNeverHandedOn) {
    // "thumbs.localhost/r1.jpg" looks like a host but has no scheme, so it is a relative path, and
    // r1 has no self link to resolve it. The self link of r2 is relative itself and gives no base
    // either. Only r3 has an absolute one.
    const auto parsed = ParseItems(Collection({
        R"({"id":"r1","assets":{"thumbnail":{"href":"thumbs.localhost/r1.jpg","type":"image/jpeg"}}})",
        R"({"id":"r2","assets":{"thumbnail":{"href":"../browse/r2.jpg","type":"image/jpeg"}},
            "links":[{"rel":"self","href":"items/r2.json"}]})",
        R"({"id":"r3","assets":{"thumbnail":{"href":"../browse/r3.jpg","type":"image/jpeg"}},
            "links":[{"rel":"self","href":"http://h.test/c/items/r3.json"}]})",
    }));
    ASSERT_EQ(parsed.items.size(), 3u);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_EQ(parsed.items[i].link, "") << i;
        // rfind with position 0 finds the text only at the start, so this checks how the problem
        // begins. The rest of the message may differ.
        EXPECT_EQ(parsed.items[i].linkProblem.rfind("no usable link", 0), 0u) << parsed.items[i].linkProblem;
        // The asset was still chosen. The key stays set, so the caller can tell an unusable link
        // from an item that has no browse asset.
        EXPECT_EQ(parsed.items[i].assetKey, "thumbnail");
    }
    EXPECT_NE(parsed.items[0].linkProblem.find("thumbs.localhost/r1.jpg"), std::string::npos);
    EXPECT_EQ(parsed.items[2].link, "http://h.test/c/items/../browse/r3.jpg");
    EXPECT_EQ(parsed.items[2].linkProblem, "");
}

TEST(StacItemReader, AFileStreamedGivesWhatItsTextGives) {
    sg::test::TempDir dir;
    // Members in any order, the search box after the features, and a number the parser cannot hold.
    const std::string text = R"({"features":[{"id":"a","stac_version":"1.0.0","n":1e999},{"id":"b"}],
        "scenegrab:search":{"bbox":[1,2,3,4]},"type":"FeatureCollection","stac_version":"0.9.0"})";
    dir.write("items.geojson", text);
    std::vector<std::string> ids;
    // Each item goes to the callback as it is read, while the facts about the whole file come back
    // only at the end. Here they have to, since the search box stands after the features.
    const sg::stac::StacItemsFacts facts = sg::stac::ReadItemsFile(
        dir.file("items.geojson"), "", [&ids](sg::stac::StacItem&& item) { ids.push_back(item.id); });
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b"}));
    // The version given by the first item is taken over the 0.9.0 of the collection, although both
    // are present.
    EXPECT_EQ(facts.stacVersion, "1.0.0");
    ASSERT_TRUE(facts.searchBox);
    EXPECT_EQ(*facts.searchBox, (std::array<double, 4>{1, 2, 3, 4}));
    const auto fixture = ParseItems(sg::test::StacFixture("items.geojson"));
    std::vector<std::string> streamed;
    sg::stac::ReadItemsFile(std::string(SG_FIXTURES_DIR) + "/stac/items.geojson", "",
                            [&streamed](sg::stac::StacItem&& item) { streamed.push_back(item.image); });
    // An ASSERT, because the loop indexes both lists with the same i.
    ASSERT_EQ(streamed.size(), fixture.items.size());
    // The image names are a sharp comparison: they depend on the id, the chosen asset, the
    // position and the names used before, so both ways of reading must agree in all of these.
    for (std::size_t i = 0; i < streamed.size(); ++i) EXPECT_EQ(streamed[i], fixture.items[i].image);
    // A file that cannot be opened is an error of its own and not an empty collection.
    EXPECT_THROW(sg::stac::ReadItemsFile(dir.file("absent.geojson"), "", [](sg::stac::StacItem&&) {}), sg::StepError);
}

} // namespace
