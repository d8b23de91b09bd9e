// The main window on a folder of STAC items: "...", Begin, and "Search a STAC archive…".
#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "ui/WindowRig.h"
#include "query/QueryFileText.h"
#include "support/TestJpeg.h"
#include "ui/dialogs/StacSearchDialog.h"

namespace {

using sg::test::WindowRig;

std::string Items(int count) {
    nlohmann::json features = nlohmann::json::array();
    for (int i = 1; i <= count; ++i) {
        features.push_back({{"type", "Feature"},
                            {"stac_version", "1.0.0"},
                            {"id", "scene" + std::to_string(i)},
                            {"properties", {{"datetime", "2000-01-0" + std::to_string(i) + "T10:00:00Z"}}},
                            {"assets",
                             {{"thumbnail",
                               {{"href", "http://stac.test/" + std::to_string(i) + ".jpg"}, {"type", "image/jpeg"}}}}}});
    }
    return nlohmann::json{{"type", "FeatureCollection"}, {"features", features}}.dump();
}

TEST(StacWindow, FolderOfItemsIsTakenInAndBeginFetchesThem) {
    WindowRig rig;
    sg::test::TempDir work;
    work.write("stac-items.geojson", Items(3));
    // The resume file makes the run start at item 2, so item 1 is neither fetched nor reported as
    // missing below.
    work.write("lastfile", "2\r\n");
    auto& window = rig.Open();
    window.show();
    rig.dialogs.folderReplies.push_back(work.path().string());
    rig.Button("cmdBrowse")->click();

    EXPECT_EQ(window.Listing(), sg::download::ChosenListing::Stac);
    EXPECT_EQ(window.ServerText(), "STAC");
    EXPECT_EQ(window.GatewayVerCaption(), "STAC version: 1.0.0");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), work.folder());
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "2");
    // The browser box is disabled for a STAC folder; the gateway folder chosen later in this test
    // must enable it again.
    EXPECT_FALSE(rig.Check("chkEnlargeWebbrowser")->isEnabled());
    EXPECT_TRUE(rig.dialogs.messages.empty()) << rig.dialogs.texts().front();

    const std::string jpeg = sg::test::MakeTestJpeg(16, 16);
    // Item 1 gets no answer because it lies before the range. Item 2 succeeds and item 3 fails,
    // which covers both outcomes in one run.
    rig.fetcher.answers["http://stac.test/2.jpg"] = {200, jpeg, "image/jpeg", ""};
    rig.fetcher.answers["http://stac.test/3.jpg"] = {404, "", "", ""};
    rig.Button("cmdBegin")->click();
    EXPECT_EQ(rig.fetcher.fetched, (std::vector<std::string>{"http://stac.test/2.jpg", "http://stac.test/3.jpg"}));
    EXPECT_EQ(work.read("scene2.jpg"), jpeg);
    EXPECT_EQ(window.Run().ledger.dataCentre, "STAC");
    // The ledger counts items from 1, so the failed third item appears as 3.
    EXPECT_EQ(window.Run().ledger.missingInRange, (std::vector<int>{3}));
    EXPECT_NE(window.Run().ledger.items.back().reason.find("HTTP 404"), std::string::npos);

    // A gateway folder afterwards gives the browser box back, and the gateway's label.
    sg::test::TempDir gateway;
    std::filesystem::copy_file(std::string(SG_FIXTURES_DIR) + "/listings/edc-3.6.2-crlf.htm",
                               gateway.path() / "EOS Data Gateway Listing.htm");
    // The same window takes the second folder, so anything left over from the STAC folder would
    // show in the checks that follow.
    rig.dialogs.folderReplies.push_back(gateway.path().string());
    rig.Button("cmdBrowse")->click();
    EXPECT_EQ(window.Listing(), sg::download::ChosenListing::Gateway);
    EXPECT_EQ(window.ServerText(), "EDC");
    EXPECT_EQ(window.GatewayVerCaption(), "EOS Gateway Ver:  3.6.2");
    EXPECT_TRUE(rig.Check("chkEnlargeWebbrowser")->isEnabled());
}

TEST(StacWindow, SearchDialogWritesTheItemsAndOpensTheFolder) {
    WindowRig rig;
    sg::test::TempDir work;
    std::vector<std::string> urls;
    std::vector<sg::stac::SearchParameters> asked;
    auto& window = rig.Open();
    window.SetStacSearchRunner([&urls, &asked](const std::string& url, const sg::stac::SearchParameters& p,
                                               const sg::stac::SearchProgress& progress) {
        urls.push_back(url);
        asked.push_back(p);
        progress(1, 2);
        // The 2 and the 1 come back in the dialog's final text as "2 items in 1 page".
        return sg::stac::SearchResult{Items(2), 2, 1};
    });
    window.show();
    window.findChild<QAction*>("mnuStacSearch")->trigger();
    sg::ui::StacSearchDialog* dialog = window.StacSearch();
    ASSERT_NE(dialog, nullptr);

    // The box and the dates of a query file.
    sg::query::QueryFields fields;
    fields.name = "q";
    fields.northLat = "40";
    fields.southLat = "30";
    fields.westLon = "-100";
    fields.eastLon = "-90.5";
    fields.yearStart = "1999";
    fields.monthStart = "7";
    fields.dayStart = "1";
    fields.yearStop = "2000";
    fields.monthStop = "1";
    fields.dayStop = "31";
    std::string query;
    for (const std::string& line : sg::query::QueryFileLines(fields)) query += line + "\r\n";
    work.write("box.query", query);
    ASSERT_TRUE(dialog->FillFromQueryFile(work.file("box.query")));
    // The order in the box is west, south, east, north, unlike the order in which the fields are
    // set above.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtBbox")->text(), "-100,30,-90.5,40");
    // The single-digit month 7 and day 1 are padded, and the range runs from the first second of
    // the start day to the last second of the stop day.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtDatetime")->text(), "1999-07-01T00:00:00Z/2000-01-31T23:59:59Z");
    // Month 0 is out of range. The file must be refused with the number of the offending line, and
    // the boxes must keep the values of the good file: the search further down still sends them.
    fields.monthStart = "0";
    query.clear();
    for (const std::string& line : sg::query::QueryFileLines(fields)) query += line + "\r\n";
    work.write("bad.query", query);
    EXPECT_FALSE(dialog->FillFromQueryFile(work.file("bad.query")));
    EXPECT_TRUE(dialog->findChild<QLabel*>("lblProgress")->text().contains("Line 13")) << dialog->findChild<QLabel*>("lblProgress")->text().toStdString();

    dialog->findChild<QLineEdit*>("txtApiUrl")->setText("http://stac.test/api");
    // The comma separates two collections, and the blank after it must not become part of the
    // second name.
    dialog->findChild<QLineEdit*>("txtCollection")->setText("landsat-c2l1, other");
    dialog->SetFolder(work.path().string());
    QSignalSpy done(dialog, &sg::ui::StacSearchDialog::searchFinished);
    dialog->findChild<QPushButton*>("cmdSearch")->click();
    // wait() counts only a signal that arrives after it is called. The test therefore relies on
    // the search finishing after the click has returned, not inside it.
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done[0][0].toBool()) << done[0][1].toString().toStdString();
    EXPECT_EQ(urls, (std::vector<std::string>{"http://stac.test/api"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].collections, (std::vector<std::string>{"landsat-c2l1", "other"}));
    EXPECT_EQ(asked[0].bbox, (std::array<double, 4>{-100, 30, -90.5, 40}));
    EXPECT_EQ(asked[0].datetime, "1999-07-01T00:00:00Z/2000-01-31T23:59:59Z");
    // The runner's text must reach the file unchanged, byte for byte.
    EXPECT_EQ(work.read("stac-items.geojson"), Items(2));
    EXPECT_TRUE(dialog->findChild<QLabel*>("lblProgress")->text().startsWith("2 items in 1 page, written to "))
        << dialog->findChild<QLabel*>("lblProgress")->text().toStdString();
    // Opened as "..." opens a folder.
    EXPECT_EQ(window.Listing(), sg::download::ChosenListing::Stac);
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), work.folder());
    EXPECT_EQ(window.ServerText(), "STAC");
    // The address is remembered for the next dialog.
    EXPECT_EQ(rig.store.ReadSetting("STAC", "ApiUrl"), "http://stac.test/api");
}

} // namespace
