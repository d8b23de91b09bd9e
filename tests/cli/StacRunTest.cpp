// scenegrab-batch on a STAC archive, end to end: the demo gateway's STAC API
// searched, the folder listed, its images fetched and exported.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "CliRig.h"
#include "query/QueryFileText.h"
#include "state/FolderLock.h"
#ifdef SG_HAVE_DEMO_GATEWAY
#include "DemoGatewayProcess.h"
#include "support/TextHas.h"
#endif

namespace {

using sg::test::CliRig;

using sg::test::Has;

#ifdef SG_HAVE_DEMO_GATEWAY

// Each step works on what the one before left in the folder: the search writes stac-items.geojson,
// the listing and the batch read it, and the export runs on a folder with two of its eight images
// fetched. The steps can't be reordered.
TEST(StacRun, SearchListFetchAndExportThroughTheDemoArchive) {
    sg::test::DemoGatewayProcess gateway;
    // port() stays 0 when the gateway has not written its port file in time, so the test stops
    // here and doesn't go on with a URL that leads nowhere.
    ASSERT_GT(gateway.port(), 0);
    const std::string api = "http://127.0.0.1:" + std::to_string(gateway.port()) + "/stac";
    CliRig rig;
    const std::string folder = rig.work.path().string();

    // 8 scenes, 3 a page: a POST, the merged POST, then a GET.
    auto r = rig.Run({"--stac-search", api, "--collection", "landsat-7-demo", "--limit", "3", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The whole of standard output is compared, so one more line would fail. Eight items at 3 a
    // page come as 3 + 3 + 2, hence 3 pages.
    EXPECT_EQ(r.out, "items: 8\npages: 3\nwritten: " + rig.work.folder() + "stac-items.geojson\n");
    const auto items = nlohmann::json::parse(rig.work.read("stac-items.geojson"));
    ASSERT_EQ(items.at("features").size(), 8u);
    const std::string log = gateway.Requests();
    EXPECT_TRUE(Has(log, "POST")) << log;
    EXPECT_TRUE(Has(log, "/stac/search?token=7&limit=3")) << log;

    // The range doesn't narrow the missing count: with --to 2 the listing still reports 1-8 as
    // missing.
    r = rig.List({"--to", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "data centre: STAC\ngateway version: 1.0.0\nlinks: 8\nnames: 8\nrange: 1 of 2\nmissing: 1-8\n"))
        << r.out;

    // Two images, with no pace to wait for; then the rest is missing.
    r = rig.Run({"--pace", "0", "--to", "2", "--report", rig.work.file("copy.json"), folder});
    // Six images (8 - 2) are still missing, yet the exit code is 0, because both images in the
    // range arrived. An empty range ends with 5 instead, see AnEmptyRangeIsNotDone.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "summary: fetched 2, present 0, failed 0, refused 0, missing outside the range 6")) << r.out;
    // The id serves as the file name only while it holds no character that the program replaces: a
    // colon, for one, becomes an underscore in the image name.
    const std::string first = items["features"][0]["id"].get<std::string>() + ".jpg";
    // The start bytes of a JPEG show that an image was saved under that name, not the text of an
    // error answer.
    EXPECT_EQ(rig.work.read(first).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(rig.work.read("lastfile"), "2\r\n");
    const auto report = nlohmann::json::parse(rig.work.read("scenegrab-report.json"));
    EXPECT_EQ(report.at("data_centre"), "STAC");
    EXPECT_EQ(report.at("gateway_version"), "1.0.0");
    EXPECT_EQ(rig.work.read("copy.json"), rig.work.read("scenegrab-report.json"));

    r = rig.Run({"--export-csv", rig.work.file("scenes.csv"), folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string csv = rig.work.read("scenes.csv");
    // rfind with position 0 can match only at the very start, so this checks that the CSV begins
    // with exactly this header, column order included.
    EXPECT_EQ(csv.rfind("index,image,acquired,link,state,bytes,width,height,bright_share,mark,cloud_cover,wrs_path,"
                        "wrs_row,platform,gap_share,slc_off,usable_share,suggested\r\n",
                        0),
              0u)
        << csv;
    EXPECT_TRUE(Has(csv, ",landsat-7,")) << csv;
}

TEST(StacRun, QueryFileAsTheSearchAndAFailedPageLeavesTheFile) {
    sg::test::DemoGatewayProcess gateway;
    ASSERT_GT(gateway.port(), 0);
    const std::string origin = "http://127.0.0.1:" + std::to_string(gateway.port());
    CliRig rig;
    const std::string folder = rig.work.path().string();
    // A marker that is not even JSON: any write by the two failing runs below would change it.
    rig.work.write("stac-items.geojson", "earlier");

    sg::query::QueryFields fields;
    fields.name = "q";
    // Words where a latitude belongs make the query file unusable. The address given with it is a
    // working one, so the first failure can only come from the file.
    fields.northLat = "North Latitude";
    fields.southLat = "1";
    fields.westLon = "2";
    fields.eastLon = "3";
    fields.yearStart = fields.yearStop = "2000";
    fields.monthStart = fields.monthStop = "1";
    fields.dayStart = fields.dayStop = "1";
    std::string text;
    for (const std::string& line : sg::query::QueryFileLines(fields)) text += line + "\r\n";
    rig.work.write("box.query", text);
    auto r = rig.Run({"--stac-search", origin + "/stac", "--query", rig.work.file("box.query"), folder});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "Line 5 of the query file")) << r.err;

    r = rig.Run({"--stac-search", origin + "/nothing-here", folder});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "Page 1 of the search")) << r.err;
    EXPECT_TRUE(Has(r.err, "HTTP 404")) << r.err;
    // Checked after both failures, so it covers the refused query file as well as the page that
    // answered 404.
    EXPECT_EQ(rig.work.read("stac-items.geojson"), "earlier");

    fields.northLat = "4";
    // The loop below appends. Without the clear, the lines with the bad latitude would still come
    // first in the file.
    text.clear();
    for (const std::string& line : sg::query::QueryFileLines(fields)) text += line + "\r\n";
    rig.work.write("box.query", text);
    r = rig.Run({"--stac-search", origin + "/stac", "--query", rig.work.file("box.query"), "--max-items", "5", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Five is the cap set by --max-items, so the corrected query must have found at least that
    // many.
    EXPECT_TRUE(Has(r.out, "items: 5\n")) << r.out;
}

TEST(StacRun, CloudLimitCollectionsAndTheLandingPageThroughTheDemoArchive) {
    sg::test::DemoGatewayProcess gateway;
    ASSERT_GT(gateway.port(), 0);
    const std::string origin = "http://127.0.0.1:" + std::to_string(gateway.port());
    CliRig rig;
    const std::string folder = rig.work.path().string();

    // The demo declares item-search#query: the limit goes to the API, over every page.
    auto r = rig.Run({"--stac-search", origin + "/stac", "--limit", "2", "--max-cloud", "40", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto items = nlohmann::json::parse(rig.work.read("stac-items.geojson"));
    // Without this, an empty result would pass the loop below without checking anything.
    ASSERT_FALSE(items.at("features").empty());
    for (const auto& f : items.at("features")) EXPECT_LE(f["properties"]["eo:cloud_cover"].get<int>(), 40) << f["id"];
    // Both sides are compared as parsed JSON, so spacing and key order don't matter, but an extra
    // or absent member does.
    EXPECT_EQ(items.at("scenegrab:search"), nlohmann::json::parse(R"({"url": ")" + origin + R"(/stac", "max_cloud": 40})"));
    EXPECT_EQ(items.at("features")[0].at("geometry").at("type"), "Polygon");
    // Three items at 2 a page make 2 pages. Without the cloud limit in the request, the demo's 8
    // scenes would have filled 4.
    EXPECT_EQ(r.out, "items: 3\npages: 2\nwritten: " + rig.work.folder() + "stac-items.geojson\n");
    EXPECT_FALSE(Has(r.err, "dropped")) << r.err;

    // No landing page there: URL/search, and the user is told.
    r = rig.Run({"--stac-search", origin + "/nothing-here", folder});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "The landing page " + origin + "/nothing-here could not be read (HTTP 404); searching " +
                               origin + "/nothing-here/search instead"))
        << r.err;

    r = rig.Run({"--stac-collections", origin + "/stac"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Fields are parted by tabs: id, title, time span. A collection without a title leaves two
    // tabs in a row, and a span with no end stops at the slash. The id keeps its colon here,
    // unlike in an image name.
    EXPECT_EQ(r.out,
              "landsat-7-demo\tLandsat 7 ETM+ demo scenes (8)\t1999-07-01T00:00:00Z/2003-05-31T00:00:00Z\n"
              "landsat-c2-l2\tLandsat Collection 2 Level-2\t1982-08-22T00:00:00Z/\n"
              "SC:AST_L1T.003\t\t2000-03-04T00:00:00Z/\n");
}

#endif

TEST(StacRun, ASearchIntoAFolderInUseIsRefusedAndLeavesItsFile) {
    CliRig rig;
    rig.work.write("stac-items.geojson", "earlier");
    // A named object, so that it lives until the test ends and spans the run below.
    const sg::FolderLock held(rig.work.path().string());
    const auto r = rig.Run({"--stac-search", "http://127.0.0.1:9/stac", rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "is in use by another run")) << r.err;
    EXPECT_TRUE(Has(r.err, rig.work.path().string())) << r.err;
    // The refusal has to come before any request. A word about the landing page would mean the
    // search had begun.
    EXPECT_FALSE(Has(r.err, "landing page")) << "went on to the search: " << r.err;
    EXPECT_EQ(rig.work.read("stac-items.geojson"), "earlier");
}

// An empty range on a folder of STAC items ends as on a gateway listing: it
// says why, and the images missing give exit 5.
TEST(StacRun, AnEmptyRangeIsNotDone) {
    CliRig rig;
    std::string items = R"({"type":"FeatureCollection","features":[)";
    for (const char* id : {"a", "b", "c"}) {
        // Only the first item goes without a leading comma, which keeps the array valid JSON.
        items += std::string(id[0] == 'a' ? "" : ",") + R"({"type":"Feature","stac_version":"1.0.0","id":")" + id +
                 R"(","properties":{"datetime":"2000-01-15T10:22:33Z"},"assets":{"thumbnail":{"href":"http://127.0.0.1:9/)" +
                 id + R"(.jpg","type":"image/jpeg"}}})";
    }
    rig.work.write("stac-items.geojson", items + "]}");
    struct Case {
        std::vector<std::string> range;
        const char* says;
    } cases[] = {
        {{"--from", "3", "--to", "2"}, "Nothing to fetch: From 3 lies above To 2.\n  3 images of the listing are missing"},
        {{"--from", "99"}, "Nothing to fetch: the resume index or the range starts at 99, past the listing's end (3 items)."},
        {{"--to", "0"}, "Nothing to fetch: From 1 lies above To 0."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.range;
        args.insert(args.end(), {"--pace", "0", rig.work.path().string()});
        const auto r = rig.Run(args);
        EXPECT_EQ(r.exitCode, 5) << c.says << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.says)) << r.err;
        // The Russian message says that everything has been downloaded, which would be untrue with
        // three images missing.
        EXPECT_FALSE(Has(r.err, "Все загружено, блин")) << r.err;
        // An empty range contains no image, so all three count as outside it, whichever way the
        // range came to be empty.
        EXPECT_EQ(r.out, "summary: fetched 0, present 0, failed 0, refused 0, missing outside the range 3\n");
    }
}

// An href that holds escape sequences is listed, fetched and reported with
// them shown escaped, on standard output and standard error alike.
TEST(StacRun, EscapeSequencesOfAnHrefNeverReachTheTerminal) {
    CliRig rig;
    rig.work.write("stac-items.geojson",
                   R"({"type":"FeatureCollection","features":[{"type":"Feature","stac_version":"1.0.0","id":"a",)"
                   R"("properties":{"datetime":"2000-01-15T10:22:33Z"},"assets":{"thumbnail":{"href":)"
                   R"("http://127.0.0.1:9/\u001b]0;owned\u0007\u001b[2J.jpg","type":"image/jpeg"}}}]})");
    const auto list = rig.List();
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // The doubled backslashes stand for the visible text \x1b and \x07, not for the bytes
    // themselves.
    EXPECT_TRUE(Has(list.out, "1\ta.jpg\thttp://127.0.0.1:9/\\x1b]0;owned\\x07\\x1b[2J.jpg\n")) << list.out;
    const auto run = rig.Run({"--pace", "0", rig.work.path().string()});
    // The fetch is meant to fail, so that the href also passes through the failure report.
    EXPECT_EQ(run.exitCode, 5) << run.err;
    EXPECT_TRUE(Has(run.out, "failed\t1\ta.jpg\t")) << run.out;
    EXPECT_TRUE(Has(run.out, "\\x1b]0;owned\\x07")) << run.out;
    for (const std::string* text : {&list.out, &list.err, &run.out, &run.err}) {
        EXPECT_EQ(text->find('\x1b'), std::string::npos) << *text;
        EXPECT_EQ(text->find('\x07'), std::string::npos) << *text;
    }
}

TEST(StacRun, AFolderWithBothListingsUsesTheGatewayListingAndSaysSo) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    // A valid but empty collection. Had it been chosen, the data centre would read STAC and not
    // EDC.
    rig.work.write("stac-items.geojson", R"({"type":"FeatureCollection","features":[]})");
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "data centre: EDC")) << r.out;
    EXPECT_TRUE(Has(r.err, "the gateway listing is used")) << r.err;
}

} // namespace
