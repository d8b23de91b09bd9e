// The main window on a folder of STAC items: "...", Begin, and "Search a STAC archive…".
#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "ui/WindowRig.h"
#include "query/QueryFileText.h"
#include "support/TestJpeg.h"
#include "download/UrlFetcher.h"
#include "state/FolderLock.h"
#include "state/ReplaceFile.h"
#include "ui/dialogs/StacSearchDialog.h"
#include <QComboBox>
#include <QSpinBox>
#include <atomic>
#include <thread>

namespace {

using sg::test::WindowRig;

// Builds a STAC FeatureCollection with ids scene1, scene2 and so on, each with a thumbnail address
// ending in its number. The day is "0" plus the number, so `count` must stay at 9 or below: 10
// would give the malformed date 2000-01-010.
std::string Items(int count) {
    // Made an array explicitly, so that a count of 0 gives `[]` and not `null`.
    nlohmann::json features = nlohmann::json::array();
    for (int i = 1; i <= count; ++i) {
        // nlohmann::json reads a braced list made up of pairs that start with a string as an
        // object, which is why the nesting needs the doubled braces.
        features.push_back({{"type", "Feature"},
                            {"stac_version", "1.0.0"},
                            {"id", "scene" + std::to_string(i)},
                            {"properties", {{"datetime", "2000-01-0" + std::to_string(i) + "T10:00:00Z"}}},
                            {"assets",
                             {{"thumbnail",
                               {{"href", "http://stac.test/" + std::to_string(i) + ".jpg"}, {"type", "image/jpeg"}}}}}});
    }
    // The output depends on `count` alone, so tests can compare a written file with a second call
    // of Items byte for byte.
    return nlohmann::json{{"type", "FeatureCollection"}, {"features", features}}.dump();
}

TEST(StacWindow, FolderOfItemsIsTakenInAndBeginFetchesThem) {
    WindowRig rig;
    sg::test::TempDir work;
    work.write("stac-items.geojson", Items(3));
    // The number left in "lastfile" is where the run is to resume: it turns up in the From box
    // below, and item 1 is then not fetched.
    work.write("lastfile", "2\r\n");
    auto& window = rig.Open();
    window.show();
    // The reply is queued before the click, because the click asks for the folder and takes it in
    // before it returns.
    rig.dialogs.folderReplies.push_back(work.path().string());
    rig.Button("cmdBrowse")->click();

    EXPECT_EQ(window.Listing(), sg::download::ChosenListing::Stac);
    EXPECT_EQ(window.ServerText(), "STAC");
    EXPECT_EQ(window.GatewayVerCaption(), "STAC version: 1.0.0");
    // The chooser gave the plain path; the box shows the folder() form, to which file names can be
    // appended directly.
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), work.folder());
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "2");
    EXPECT_FALSE(rig.Check("chkEnlargeWebbrowser")->isEnabled());
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry to show.
    EXPECT_TRUE(rig.dialogs.messages.empty()) << rig.dialogs.texts().front();

    const std::string jpeg = sg::test::MakeTestJpeg(16, 16);
    // Answers are prepared for items 2 and 3 only, matching the range that starts at 2. The 404
    // lets one item fail while the run goes on.
    rig.fetcher.answers["http://stac.test/2.jpg"] = {200, jpeg, "image/jpeg", ""};
    rig.fetcher.answers["http://stac.test/3.jpg"] = {404, "", "", ""};
    rig.Button("cmdBegin")->click();
    // The exact list shows three things: item 1 was skipped, the order was kept, and the address
    // that answered 404 was not asked again.
    EXPECT_EQ(rig.fetcher.fetched, (std::vector<std::string>{"http://stac.test/2.jpg", "http://stac.test/3.jpg"}));
    // The picture is named after the item's id, not after the file name in its address, which was
    // 2.jpg.
    EXPECT_EQ(work.read("scene2.jpg"), jpeg);
    EXPECT_EQ(window.Run().ledger.dataCentre, "STAC");
    // The ledger counts items from 1, so the failed third item is listed as 3.
    EXPECT_EQ(window.Run().ledger.missingInRange, (std::vector<int>{3}));
    EXPECT_NE(window.Run().ledger.items.back().reason.find("HTTP 404"), std::string::npos);

    // A gateway folder afterwards gives the browser box back, and the gateway's label.
    sg::test::TempDir gateway;
    // The listing is copied under the file name by which the window recognises a gateway folder.
    std::filesystem::copy_file(std::string(SG_FIXTURES_DIR) + "/listings/edc-3.6.2-crlf.htm",
                               gateway.path() / "EOS Data Gateway Listing.htm");
    rig.dialogs.folderReplies.push_back(gateway.path().string());
    rig.Button("cmdBrowse")->click();
    EXPECT_EQ(window.Listing(), sg::download::ChosenListing::Gateway);
    EXPECT_EQ(window.ServerText(), "EDC");
    EXPECT_EQ(window.GatewayVerCaption(), "EOS Gateway Ver:  3.6.2");
    // The box was disabled for the STAC folder, so this shows that the change of kind is undone
    // and not merely left alone.
    EXPECT_TRUE(rig.Check("chkEnlargeWebbrowser")->isEnabled());
}

// Transfers that all end at the next Run, each with the JPEG of its address.
// What the transfers saw, kept past their end with the run.
struct TransfersSeen {
    // Addresses in the order in which Start was called.
    std::vector<std::string> started;
    // The largest number of transfers under way at the same moment.
    std::size_t most = 0;
};

// Start only notes a ticket, and nothing finishes until Run, which ends all noted tickets
// together. The number of Starts between two Runs is therefore the parallelism the caller really
// used, and `seen_.most` keeps its peak.
class InstantTransfers : public sg::download::ParallelFetcher {
public:
    // `seen` is held by reference and must outlive this object. The caller owns the fetcher
    // through a unique_ptr, so the test could not ask the object itself afterwards.
    InstantTransfers(std::string jpeg, TransfersSeen& seen) : jpeg_(std::move(jpeg)), seen_(seen) {}
    int Start(const sg::download::HttpRequest& request) override {
        seen_.started.push_back(request.address);
        running_.push_back(next_);
        // Measured after the push, so the new transfer counts: a third Start with no Run in
        // between gives 3.
        seen_.most = std::max(seen_.most, running_.size());
        return next_++;
    }
    // The argument is ignored and the call returns at once. With nothing under way the result is
    // empty.
    std::vector<sg::download::TransferEnd> Run(int) override {
        std::vector<sg::download::TransferEnd> ends;
        for (const int ticket : running_) {
            sg::download::TransferEnd end;
            end.ticket = ticket;
            end.answered = true;
            end.answer = {200, jpeg_, "image/jpeg", ""};
            ends.push_back(end);
        }
        running_.clear();
        return ends;
    }
    // Cancelled tickets are dropped without a TransferEnd, so a later Run does not report them.
    void CancelAll() override { running_.clear(); }

private:
    std::string jpeg_;
    TransfersSeen& seen_;
    std::vector<int> running_;
    // Never reset, so a ticket number is not used twice in the object's life.
    int next_ = 1;
};

// "Parallel downloads" of the search dialog, remembered, is what Begin on a
// STAC folder runs with: that many transfers side by side.
TEST(StacWindow, BeginOnAStacFolderTakesTheParallelDownloadsOfTheSettings) {
    WindowRig rig;
    // Settings are stored as text, hence "3" in quotes; it is written before the window opens.
    rig.store.WriteSetting("STAC", "ParallelDownloads", "3");
    const std::string jpeg = sg::test::MakeTestJpeg(16, 16);
    std::vector<int> asked;
    TransfersSeen seen;
    // Stands in for the factory of parallel fetchers and records the number of jobs it was asked
    // for.
    rig.parallel = [&](int jobs) {
        asked.push_back(jobs);
        return std::make_unique<InstantTransfers>(jpeg, seen);
    };
    sg::test::TempDir work;
    work.write("stac-items.geojson", Items(5));
    auto& window = rig.Open();
    window.show();
    rig.dialogs.folderReplies.push_back(work.path().string());
    rig.Button("cmdBrowse")->click();
    ASSERT_EQ(window.Listing(), sg::download::ChosenListing::Stac);
    rig.Button("cmdBegin")->click();

    // A single entry: one fetcher with three jobs served the whole run, not one per item.
    EXPECT_EQ(asked, (std::vector<int>{3}));
    EXPECT_EQ(seen.started.size(), 5u);
    // A range and not an exact peak, because the way Starts and Runs alternate is the run's own
    // business. With five items and a limit of three, 4 or 5 would mean the limit was ignored.
    EXPECT_GT(seen.most, 1u);
    EXPECT_LE(seen.most, 3u);
    // The one-at-a-time fetcher must stay untouched when parallel transfers are used.
    EXPECT_TRUE(rig.fetcher.fetched.empty());
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(work.read("scene" + std::to_string(i) + ".jpg"), jpeg) << i;
    EXPECT_EQ(sg::ui::StacParallelDownloads(rig.store), 3);
    // Reading the setting bounds it: 99 comes back as 16, and text that is no number as 1.
    rig.store.WriteSetting("STAC", "ParallelDownloads", "99");
    EXPECT_EQ(sg::ui::StacParallelDownloads(rig.store), 16);
    rig.store.WriteSetting("STAC", "ParallelDownloads", "x");
    EXPECT_EQ(sg::ui::StacParallelDownloads(rig.store), 1);
}

TEST(StacWindow, SearchDialogWritesTheItemsAndOpensTheFolder) {
    WindowRig rig;
    sg::test::TempDir work;
    std::vector<std::string> urls;
    std::vector<sg::stac::SearchParameters> asked;
    auto& window = rig.Open();
    // Replaces the network search. It records what the dialog passed, reports progress once,
    // writes two items to the path it was given and returns matching counts. The vectors are
    // captured by reference and read only after the search has signalled its end.
    window.SetStacSearchRunner([&urls, &asked](const std::string& url, const sg::stac::SearchParameters& p,
                                               const std::string& path, const sg::stac::SearchProgress& progress,
                                               sg::stac::SearchCancel&) {
        urls.push_back(url);
        asked.push_back(p);
        progress(1, 2);
        sg::ReplaceFile(path, Items(2));
        sg::stac::SearchResult result;
        result.items = 2;
        result.pages = 1;
        return result;
    });
    window.show();
    window.findChild<QAction*>("mnuStacSearch")->trigger();
    sg::ui::StacSearchDialog* dialog = window.StacSearch();
    ASSERT_NE(dialog, nullptr);

    // The box and the dates of a query file.
    sg::query::QueryFields fields;
    // The fields are text as in a query file, and month and day have no leading zeros. The dialog
    // has to pad them: 1999, 7, 1 becomes 1999-07-01.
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
    // A STAC box is ordered west, south, east, north, unlike the order of the fields above.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtBbox")->text(), "-100,30,-90.5,40");
    // The start is the first second of its day and the end the last second of its day, so the
    // whole of 31 January is included.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtDatetime")->text(), "1999-07-01T00:00:00Z/2000-01-31T23:59:59Z");
    // Month 0 is the one change to a query that was accepted a moment ago, so the refusal can come
    // from nothing else.
    fields.monthStart = "0";
    query.clear();
    for (const std::string& line : sg::query::QueryFileLines(fields)) query += line + "\r\n";
    work.write("bad.query", query);
    EXPECT_FALSE(dialog->FillFromQueryFile(work.file("bad.query")));
    // The refusal names the line of the file and appears in the progress label.
    EXPECT_TRUE(dialog->findChild<QLabel*>("lblProgress")->text().contains("Line 13")) << dialog->findChild<QLabel*>("lblProgress")->text().toStdString();

    dialog->findChild<QLineEdit*>("txtApiUrl")->setText("http://stac.test/api");
    // Two collections separated by a comma and a space; the search must get them as two names
    // without the space.
    dialog->findChild<QLineEdit*>("txtCollection")->setText("landsat-c2l1, other");
    dialog->SetFolder(work.path().string());
    // The spy is connected before the click so that no signal is missed. Its wait() runs the event
    // loop, for ten seconds at most.
    QSignalSpy done(dialog, &sg::ui::StacSearchDialog::searchFinished);
    dialog->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(done.wait(10000));
    // The signal carries success first and the message second; the message is printed if the check
    // fails.
    EXPECT_TRUE(done[0][0].toBool()) << done[0][1].toString().toStdString();
    EXPECT_EQ(urls, (std::vector<std::string>{"http://stac.test/api"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].collections, (std::vector<std::string>{"landsat-c2l1", "other"}));
    // Exact comparison of doubles works here, as whole numbers and -90.5 have exact binary forms.
    EXPECT_EQ(asked[0].bbox, (std::array<double, 4>{-100, 30, -90.5, 40}));
    EXPECT_EQ(asked[0].datetime, "1999-07-01T00:00:00Z/2000-01-31T23:59:59Z");
    EXPECT_EQ(work.read("stac-items.geojson"), Items(2));
    // The wording follows the counts: "2 items" in the plural but "1 page" in the singular.
    EXPECT_TRUE(dialog->findChild<QLabel*>("lblProgress")->text().startsWith("2 items in 1 page, written to "))
        << dialog->findChild<QLabel*>("lblProgress")->text().toStdString();
    // Opened as "..." opens a folder.
    EXPECT_EQ(window.Listing(), sg::download::ChosenListing::Stac);
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), work.folder());
    EXPECT_EQ(window.ServerText(), "STAC");
    // The address is remembered for the next dialog.
    EXPECT_EQ(rig.store.ReadSetting("STAC", "ApiUrl"), "http://stac.test/api");
}

TEST(StacWindow, SearchDialogCloudLimitLockCancelCollectionsAndItsFolder) {
    WindowRig rig;
    sg::test::TempDir base;
    auto& window = rig.Open();
    std::vector<sg::stac::SearchParameters> asked;
    // Atomic, because the test sets it while the runner reads it from another thread. While it is
    // false a search finishes at once.
    std::atomic<bool> block{false};
    window.SetStacSearchRunner([&](const std::string&, const sg::stac::SearchParameters& p, const std::string& path,
                                   const sg::stac::SearchProgress&, sg::stac::SearchCancel& cancel) {
        // Recorded before any waiting, so `asked` counts a search that is later cancelled, and
        // stays unchanged when none was started.
        asked.push_back(p);
        while (block && !cancel.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Thrown before ReplaceFile, so a cancelled search leaves the earlier file as it was.
        if (cancel.Cancelled()) throw sg::stac::SearchCancelled();
        sg::ReplaceFile(path, Items(1));
        sg::stac::SearchResult result;
        result.items = 1;
        result.pages = 1;
        return result;
    });
    window.show();
    window.findChild<QAction*>("mnuStacSearch")->trigger();
    sg::ui::StacSearchDialog* dialog = window.StacSearch();
    ASSERT_NE(dialog, nullptr);
    // Answers the list request without a network. The second entry has just its id, and the box
    // then shows that id.
    dialog->SetCollectionsRunner([](const std::string& url) {
        EXPECT_EQ(url, "http://stac.test/api");
        return std::vector<sg::stac::CollectionEntry>{{"landsat-c2-l2", "Landsat C2 L2", "1982-08-22T00:00:00Z/"},
                                                      {"SC:AST_L1T.003", "", ""}};
    });
    dialog->findChild<QLineEdit*>("txtApiUrl")->setText("http://stac.test/api");

    // The collections, listed on request into the box; typed text stays.
    auto* combo = dialog->findChild<QComboBox*>("cmbCollection");
    ASSERT_NE(combo, nullptr);
    QSignalSpy listed(dialog, &sg::ui::StacSearchDialog::collectionsListed);
    dialog->findChild<QPushButton*>("cmdCollections")->click();
    ASSERT_TRUE(listed.wait(10000));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "SC:AST_L1T.003");
    combo->setCurrentIndex(1);

    // The default folder: a new subfolder of the base, named after the collection.
    dialog->SetBaseFolder(base.path().string());
    // The colon becomes an underscore in the folder's name, while the dot stays. The search
    // further down still gets the name with its colon.
    const std::string expected = base.folder() + "SC_AST_L1T.003";
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtFolder")->text().toStdString(), expected);

    // A folder with a gateway listing is taken only when the user says so.
    sg::test::TempDir gateway;
    gateway.write("EOS Data Gateway Listing.htm", "<html>");
    dialog->SetFolder(gateway.path().string());
    // The refused folder is not taken, and the field keeps the default one.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtFolder")->text().toStdString(), expected);
    ASSERT_FALSE(rig.dialogs.messages.empty());
    EXPECT_NE(rig.dialogs.messages.back().text.find("would take precedence over the STAC items"), std::string::npos);

    // The cloud limit goes with the search into the new folder.
    dialog->findChild<QSpinBox*>("spnMaxCloud")->setValue(25);
    QSignalSpy done(dialog, &sg::ui::StacSearchDialog::searchFinished);
    dialog->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done[0][0].toBool()) << done[0][1].toString().toStdString();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].maxCloud, 25);
    EXPECT_EQ(asked[0].collections, (std::vector<std::string>{"SC:AST_L1T.003"}));
    // The test never creates this subfolder; by the time the search has ended it exists and holds
    // the items.
    EXPECT_EQ(sg::test::TempDir::ReadFile(expected + "/stac-items.geojson"), Items(1));

    // A folder in use is refused, the search not started.
    sg::test::TempDir busy;
    // "earlier" is a marker: it must survive both the refusal and the cancelled search below.
    busy.write("stac-items.geojson", "earlier");
    {
        // Held for this block only. The lock is released at the closing brace, so the next search
        // can use the same folder.
        const sg::FolderLock held(busy.path().string());
        dialog->SetFolder(busy.path().string());
        dialog->findChild<QPushButton*>("cmdSearch")->click();
        // No wait() is needed, because the refusal is signalled before click() returns.
        ASSERT_EQ(done.size(), 2);
        EXPECT_FALSE(done[1][0].toBool());
        EXPECT_TRUE(done[1][1].toString().contains("is in use by another run")) << done[1][1].toString().toStdString();
        EXPECT_EQ(asked.size(), 1u);
    }

    // Cancel stops a search under way; nothing is written.
    block = true;
    // The click returns although the runner is held in its loop, since the search has a thread of
    // its own. That is what makes pressing Cancel possible.
    dialog->findChild<QPushButton*>("cmdSearch")->click();
    auto* cancel = dialog->findChild<QPushButton*>("cmdCancel");
    ASSERT_TRUE(cancel->isEnabled());
    cancel->click();
    ASSERT_TRUE(done.wait(10000));
    // The third signal of this spy: 0 was the finished search, 1 the refusal, 2 the cancelled one.
    EXPECT_FALSE(done[2][0].toBool());
    EXPECT_EQ(done[2][1].toString(), "Search cancelled; nothing written");
    EXPECT_EQ(busy.read("stac-items.geojson"), "earlier");
    EXPECT_FALSE(cancel->isEnabled());
}

} // namespace
