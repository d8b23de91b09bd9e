/*
 * Checks that a folder holding STAC items becomes the same kind of scene catalogue as one holding
 * a gateway listing. The tests give a ReviewRig folder its stac-items.geojson, copied from a
 * fixture or written inline, then load it and compare rows, notices, errors or CSV text with
 * literal values. The listing, the images and the marks file have to be in place before
 * LoadSceneCatalogue runs. Image facts come later, from MeasureScenes, so that has to run before
 * WriteSceneCsv.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ReviewRig.h"
#include "review/SceneCatalogue.h"
#include "review/SceneCsv.h"
#include "review/SceneMarks.h"
#include "review/SceneSource.h"
#include "state/HostsConfig.h"
#include "state/StepError.h"

namespace {

using namespace sg::review;
using sg::test::ReviewRig;

// copy_file is called without an overwrite option, so it throws if the folder already has an items
// file: call this once per folder.
void UseStacItems(const sg::test::TempDir& dir) {
    std::filesystem::copy_file(std::string(SG_FIXTURES_DIR) + "/stac/items.geojson", dir.path() / "stac-items.geojson");
}

TEST(SceneSource, WhichListingAFolderHolds) {
    // An empty argument gives a folder with no gateway listing; the default constructor supplies
    // one.
    ReviewRig none("");
    EXPECT_EQ(DetectFolderListing(none.work.folder()), FolderListing::None);
    ReviewRig gateway;
    EXPECT_EQ(DetectFolderListing(gateway.work.folder()), FolderListing::Gateway);
    UseStacItems(gateway.work);
    // The same folder spelled through path() instead of folder(), to which other tests append file
    // names directly; detection has to accept both.
    EXPECT_EQ(DetectFolderListing(gateway.work.path().string()), FolderListing::Both);
    ReviewRig stac("");
    UseStacItems(stac.work);
    EXPECT_EQ(DetectFolderListing(stac.work.folder()), FolderListing::Stac);

    // Both: the catalogue is the gateway listing's.
    EXPECT_EQ(LoadSceneCatalogue(gateway.work.folder(), sg::HostsConfig::Defaults()).dataCentre, "EDC");
    EXPECT_NE(BothListingsNotice(gateway.work.folder()).find("the gateway listing is used"), std::string::npos);
}

TEST(SceneSource, StacItemsAsTheCatalogueWithFilesMarksAndCsv) {
    ReviewRig rig("");
    UseStacItems(rig.work);
    // The name has to be the one derived from the first item's id, or row 1 would count as
    // missing. This is the only image written, so the other rows have no file.
    const std::string jpeg = rig.WriteCloudImage("LE07_044034_20000115.jpg", 32, 24);
    // Index and image name both have to match a row for the mark to be taken, here those of the
    // second item.
    rig.work.write("scenegrab-marks.tsv", "2\tLE07_045033_20000124.jpg\treject\n");

    SceneCatalogue catalogue = LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults());
    EXPECT_EQ(catalogue.dataCentre, "STAC");
    EXPECT_EQ(catalogue.gatewayVersion, "1.0.0");
    ASSERT_EQ(catalogue.rows.size(), 5u);
    EXPECT_EQ(catalogue.rows[0].state, FileState::Present);
    EXPECT_EQ(catalogue.rows[0].bytes, jpeg.size());
    EXPECT_EQ(catalogue.rows[1].mark, Mark::Reject);
    // An id that is no file name ("../escape") names a plain file in the folder.
    EXPECT_EQ(catalogue.rows[3].image, "_._escape.jpg");
    // The raw id is kept beside the file name made from it: in "../escape" the leading dot and the
    // slash become "_", which gives "_._escape" and leaves no path to climb.
    EXPECT_EQ(catalogue.rows[3].itemId, "../escape");
    EXPECT_EQ(catalogue.ImagePath(catalogue.rows[3]), rig.work.folder() + "_._escape.jpg");
    // A PNG preview is named and expected as one.
    EXPECT_EQ(catalogue.rows[4].image, "no-jpeg.png");
    EXPECT_EQ(catalogue.rows[4].format, ImageFormat::Png);
    EXPECT_EQ(catalogue.rows[0].format, ImageFormat::Jpeg);
    // Fills in the facts that the 32,24,1.000 columns and the usable share of row 1 are written
    // from.
    MeasureScenes(catalogue);

    std::ostringstream csv;
    WriteSceneCsv(csv, catalogue);
    const std::string text = csv.str();
    // The leading CR LF ties the match to the start of a record. The image is bright all over, so
    // its usable share is 1 - 1.000 - 0.000 = 0.000; as the only file present it is still the
    // suggested scene.
    EXPECT_NE(text.find("\r\n1,LE07_044034_20000115.jpg,2000-01-15T10:22:33,http://stac.test/browse/1.jpg,present," +
                        std::to_string(jpeg.size()) + ",32,24,1.000,,12.5,044,034,landsat-7,0.000,no,0.000,yes\r\n"),
              std::string::npos)
        << text;
    // A missing file leaves size, dimensions and shares empty, while mark, path and row are still
    // written.
    EXPECT_NE(text.find("\r\n2,LE07_045033_20000124.jpg,2000-01-24T10:28:05,http://stac.test/preview/2.jpg,missing,,,,,"
                        "reject,0,045,033,landsat-7,,no,,\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n5,no-jpeg.png,2000-02-17T10:00:00,http://stac.test/thumb/5.png,missing,,,,,,,046,032,,,no,,\r\n"),
              std::string::npos)
        << text;

    // Another asset by its key.
    EXPECT_EQ(LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults(), "thumbnail").rows[0].link,
              "http://stac.test/thumb/1.jpg");
}

TEST(SceneSource, ABrokenItemsFileIsAnErrorNamingIt) {
    ReviewRig rig("");
    // The array and the outer object are never closed, so parsing fails at the end of the text.
    rig.work.write("stac-items.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature"})");
    try {
        LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults());
        // Reached only when nothing was thrown. It records the failure and returns, so the handler
        // below can't hide it.
        FAIL();
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("stac-items.geojson: The STAC items are not valid JSON"), std::string::npos)
            << e.what();
    }
}

// What a real folder of items may hold: items that cannot be read, items
// without a time, ids that coincide, a relative href with nothing to resolve it.
TEST(SceneSource, OddItemsGiveRowsAndNoticesNotAnUnreadableFolder) {
    ReviewRig rig("");
    rig.work.write("stac-items.geojson", R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":"G:1","properties":{"datetime":"2003-05-30T22:00-05:00","eo:platform":"LANDSAT_7",
          "landsat:wrs_path":"5","landsat:wrs_row":9},
         "assets":{"thumbnail_0":{"href":"https://b.test/g1.jpg","roles":["thumbnail"]}}},
        42,
        {"type":"Feature","properties":{}},
        {"type":"Feature","id":"G_1","properties":{},
         "assets":{"rendered_preview":{"href":"../p/g.png","type":"image/png","roles":["overview"]}}}
      ]})");
    const SceneCatalogue catalogue = LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults());
    ASSERT_EQ(catalogue.rows.size(), 2u);
    const SceneRow& first = catalogue.rows[0];
    // Indices count the rows made, not the items read: items 1 and 4 become rows 1 and 2.
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.itemId, "G:1");
    // The colon becomes "_", so both ids lead to the stem G_1. The extensions .jpg and .png keep
    // the two files apart, and no number is added.
    EXPECT_EQ(first.image, "G_1.jpg");
    // 22:00 at five hours behind UTC is 03:00 UTC on the next day, and the seconds left out are
    // written as 00.
    EXPECT_EQ(first.acquired, "2003-05-31T03:00:00");
    EXPECT_EQ(first.platform, "LANDSAT_7");
    EXPECT_EQ(first.link, "https://b.test/g1.jpg");
    // Path is given as the string "5" and row as the number 9; both are read, and written with
    // three digits.
    EXPECT_EQ(WrsText(first.wrsPath) + "/" + WrsText(first.wrsRow), "005/009");
    const SceneRow& second = catalogue.rows[1];
    EXPECT_EQ(second.index, 2);
    EXPECT_EQ(second.image, "G_1.png");
    EXPECT_EQ(second.format, ImageFormat::Png);
    EXPECT_EQ(second.link, "");
    EXPECT_EQ(second.linkProblem.rfind("no usable link", 0), 0u) << second.linkProblem;
    ASSERT_EQ(catalogue.notices.size(), 2u);
    const std::string path = rig.work.folder() + "stac-items.geojson: ";
    // The item numbers here are positions in the features array counted from 1, unlike the row
    // indices.
    EXPECT_EQ(catalogue.notices[0], path + "2 items skipped: item 2 is not a JSON object; item 3 has no id");
    EXPECT_EQ(catalogue.notices[1], path + "1 item gives no readable acquisition time (datetime or start_datetime): G_1");

    // Two items of one id: two files.
    rig.work.write("stac-items.geojson", R"({"type":"FeatureCollection","features":[{"id":"same"},{"id":"same"}]})");
    // Without properties or assets an item still gives a row, with .jpg as the extension. The
    // second name would now be equal to the first, so it gets "-2".
    const SceneCatalogue twice = LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults());
    ASSERT_EQ(twice.rows.size(), 2u);
    EXPECT_EQ(twice.rows[0].image, "same.jpg");
    EXPECT_EQ(twice.rows[1].image, "same-2.jpg");
}

} // namespace
