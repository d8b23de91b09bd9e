// --list and --export-csv of a folder of STAC items that real servers could
// have written: what cannot be read is told on standard error and the rest listed.
#include <gtest/gtest.h>

#include <string>

#include "CliRig.h"
#include "support/TextHas.h"

namespace {

using sg::test::CliRig;

using sg::test::Has;

constexpr const char* kOddItems = R"({"type":"FeatureCollection","features":[
    {"type":"Feature","id":"SC:AST_L1T.003:2164151","properties":{"datetime":"2003-05-30T22:00-05:00",
      "eo:platform":"LANDSAT_7","landsat:wrs_path":64,"landsat:wrs_row":"7"},
     "assets":{"thumbnail_0":{"href":"https://b.test/ast.jpg","title":"Browse","roles":["thumbnail"]}}},
    42,
    {"type":"Feature","id":"pc-1","properties":{"datetime":"2020-01-01T00:00:00Z","landsat:wrs_path":4294967340},
     "assets":{"rendered_preview":{"href":"https://pc.test/preview.png?item=pc-1","type":"image/png","roles":["overview"]}}},
    {"type":"Feature","id":"pc-1","properties":{"datetime":"2020-01-17T00:00:00Z","eo:cloud_cover":1e400},
     "assets":{"thumbnail":{"href":"../browse/r2.jpg","type":"image/jpeg"}}},
    {"type":"Feature","id":"undated","properties":{"datetime":null}}
  ]})";

TEST(StacList, OddItemsAreListedAndWhatCannotBeReadIsTold) {
    CliRig rig;
    rig.work.write("stac-items.geojson", kOddItems);
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "links: 2\nnames: 4\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "\n1\tSC_AST_L1T.003_2164151.jpg\thttps://b.test/ast.jpg\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "\n2\tpc-1.png\thttps://pc.test/preview.png?item=pc-1\n")) << r.out;
    // The relative href never stands as a link.
    // Its id is the one before it, but not its file: that is a PNG.
    EXPECT_TRUE(Has(r.out, "\n3\tpc-1.jpg\t\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "\n4\tundated.jpg\t\n")) << r.out;
    EXPECT_TRUE(Has(r.err, "1 item skipped: item 2 is not a JSON object")) << r.err;
    EXPECT_TRUE(Has(r.err, "no readable acquisition time (datetime or start_datetime): undated")) << r.err;
}

TEST(StacList, TheCsvOfOddItems) {
    CliRig rig;
    rig.work.write("stac-items.geojson", kOddItems);
    const auto r = rig.Run({"--export-csv", rig.work.file("scenes.csv"), rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "1 item skipped")) << r.err;
    const std::string csv = rig.work.read("scenes.csv");
    // UTC, so after the scan line corrector failed; path and row in three digits.
    EXPECT_TRUE(Has(csv, "\r\n1,SC_AST_L1T.003_2164151.jpg,2003-05-31T03:00:00,https://b.test/ast.jpg,missing,,,,,,,"
                         "064,007,LANDSAT_7,,yes,,\r\n"))
        << csv;
    // A path beyond any WRS and a cloud cover beyond a double: empty fields (no platform counts as Landsat 7).
    EXPECT_TRUE(Has(csv, "\r\n2,pc-1.png,2020-01-01T00:00:00,https://pc.test/preview.png?item=pc-1,missing,,,,,,,,,,,yes,,\r\n"))
        << csv;
    EXPECT_TRUE(Has(csv, "\r\n3,pc-1.jpg,2020-01-17T00:00:00,,missing,,,,,,,,,,,yes,,\r\n")) << csv;
}

TEST(StacList, ItemsNestedBeyondReasonAreRefused) {
    CliRig rig;
    rig.work.write("stac-items.geojson", R"({"type":"FeatureCollection","features":[{"id":"a","properties":{"x":)" +
                                             std::string(100000, '[') + std::string(100000, ']') + "}}]}");
    for (const auto& r : {rig.List(), rig.Run({"--export-csv", rig.work.file("s.csv"), rig.work.path().string()})}) {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(Has(r.err, "stac-items.geojson: The STAC items nest arrays or objects deeper than")) << r.err;
    }
    EXPECT_FALSE(rig.work.exists("s.csv"));
}

} // namespace
