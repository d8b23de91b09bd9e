// The Run report window: it opens by itself after a run that left images
// missing, shows the last report of the working folder from the menu bar, and
// its "Fetch missing" button runs a batch over exactly the missing items.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "ui/dialogs/RunReportWindow.h"
#include "ui/WindowRig.h"

namespace {

// Names in listing order, so kNames[1] is the image of item 2. A test writes a file under one of
// these names into the working folder to make the run find that item present and leave it
// unfetched.
const char* const kNames[] = {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"};

// The EDC fixture listing (three scenes) in a working folder; the fake browser
// reaches every page at once and the fake fetcher fails every fetch.
class ReportRig : public sg::test::ListingFolderRig {
public:
    ReportRig() {
        browser.title = "EOS Data Gateway: Browse Product";
        // The fake loads no real page, so its title is derived from the last address navigated to:
        // the reset page gets the home page title, any other address the browse title.
        browser.onTitle = [this] {
            // The empty() test has to come first, as back() on an empty vector is undefined.
            // Before any navigation the browse title applies.
            const bool reset = !browser.navigated.empty() && browser.navigated.back() == hosts.resetPageUrl;
            browser.title = reset ? "USGS Landsat Project - Landsat 7 Home page" : "EOS Data Gateway: Browse Product";
        };
    }
    QAction* MenuCommand(const char* name) const { return window->findChild<QAction*>(name); }
    // Counts only addresses that contain VIEWBROWSE, each at most once, because the comparison
    // adds 0 or 1. Other addresses handed to the fetcher stay out of the number.
    int PageFetches() const {
        int n = 0;
        for (const std::string& a : fetcher.fetched) n += a.find("VIEWBROWSE") != std::string::npos;
        return n;
    }
};

// Needs an item in each cell of the column: item() returns null for a cell that was never set, and
// the result is dereferenced here.
std::vector<std::string> Column(QTableWidget* table, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < table->rowCount(); ++row) texts.push_back(table->item(row, column)->text().toStdString());
    return texts;
}

// Items 1 and 3 lie in the folder as files and item 2 does not. The run therefore has one fetch to
// make, and that fetch fails.
TEST(RunReportWindow, OpensAfterARunWithMissingImagesAndFetchMissingRunsOnlyThem) {
    ReportRig rig;
    rig.work.write(kNames[0], "jpeg");
    rig.work.write(kNames[2], "jpeg");
    auto& window = rig.OpenAndChooseFolder();
    rig.Edit("txtFrom")->setText("1");
    rig.dialogs.messages.clear();

    rig.Button("cmdBegin")->click();

    // The end message says what is missing, not that everything was loaded.
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    // Messages were cleared after the folder choice, so this one comes from the run.
    const std::string message = rig.dialogs.messages[0].text;
    // rfind with position 0 matches only at the very start, which makes this a "begins with" test.
    EXPECT_EQ(message.rfind("1 image of the range 1 to 3 could not be fetched:", 0), 0u) << message;
    // The leading newline pins the item to a line of its own. What follows the colon is the
    // reason, checked in the table below.
    EXPECT_NE(message.find(std::string("\nItem 2, ") + kNames[1] + ": "), std::string::npos) << message;
    EXPECT_EQ(rig.PageFetches(), 1);

    sg::ui::RunReportWindow* report = window.RunReport();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), "Run report");
    QTableWidget* table = report->findChild<QTableWidget*>("tblItems");
    ASSERT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "Reason");
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{kNames[0], kNames[1], kNames[2]}));
    EXPECT_EQ(Column(table, 2), (std::vector<std::string>{"present", "failed", "present"}));
    // Rows count from 0, so row 1 is item 2. The text comes from the fake fetcher and has to
    // arrive in the Reason column.
    EXPECT_NE(table->item(1, 3)->text().toStdString().find("no network in tests"), std::string::npos);
    EXPECT_NE(report->findChild<QLabel*>("lblSummary")->text().toStdString().find("fetched 0, present 2, failed 1, refused 0"),
              std::string::npos)
        << report->findChild<QLabel*>("lblSummary")->text().toStdString();

    // Fetch missing: a batch over item 2 alone, from wherever the From box stood.
    rig.Edit("txtFrom")->setText("3");
    // The total is taken rather than PageFetches(), so that an extra fetch of any address would
    // show up. From stands at 3 now, which would leave item 2 out if the button used the boxes.
    const std::size_t fetchedBefore = rig.fetcher.fetched.size();
    report->findChild<QPushButton*>("cmdFetchMissing")->click();

    ASSERT_EQ(rig.fetcher.fetched.size(), fetchedBefore + 1);
    EXPECT_NE(rig.fetcher.fetched.back().find("VIEWBROWSE"), std::string::npos);
    EXPECT_EQ(rig.PageFetches(), 2);
    // The table pointer from the first report still serves: the second report replaces the rows in
    // the same window, and the present items 1 and 3 are gone from it.
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Column(table, 2), (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(window.OperationRunning());
    // The range of the next Begin is the one the user had.
    EXPECT_EQ(rig.Edit("txtFrom")->text(), "3");
    EXPECT_EQ(rig.Edit("txtTo")->text(), "3");
}

// Feeds a hand-made ledger straight to the window, without a run or a folder, so that outcomes,
// end time and row count are known exactly.
TEST(RunReportWindow, FailedRowsStandOutTimesAreLocalAndAScreenOfRowsShows) {
    sg::download::RunLedger ledger;
    ledger.from = 1;
    ledger.to = 30;
    ledger.ended = "2026-12-24T05:53:22+00:00";
    for (int i = 1; i <= 30; ++i) {
        // Multiples of 3 fail: items 3, 6 and so on up to 30, ten of the thirty, each with a
        // reason. The others count as fetched.
        ledger.items.push_back({i, "x.jpg", "l", i % 3 == 0 ? sg::download::ItemOutcome::Failed : sg::download::ItemOutcome::Fetched,
                                i % 3 == 0 ? "HTTP 500" : "", 10, 1.0});
    }
    sg::ui::RunReportWindow window({}, nullptr);
    window.ShowReport(ledger, "");
    window.show();
    // The row count check below measures the viewport, whose height means something only once the
    // window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTableWidget* table = window.findChild<QTableWidget*>("tblItems");
    // Item 3 sits in row 2. Rows 0 and 1 hold items 1 and 2, both fetched, and must share one
    // background.
    EXPECT_NE(table->item(2, 0)->background(), table->item(0, 0)->background());  // item 3 failed
    EXPECT_EQ(table->item(0, 0)->background(), table->item(1, 0)->background());
    const std::string summary = window.findChild<QLabel*>("lblSummary")->text().toStdString();
    // The T is part of the search on purpose. On a machine set to UTC the local time is also
    // 05:53:22, and a search for the bare time would fail there.
    EXPECT_EQ(summary.find("T05:53:22"), std::string::npos) << summary;
    // The expected text comes from the same function the test calls, so the check holds in any
    // time zone.
    EXPECT_NE(summary.find(sg::ui::LocalTimeText(ledger.ended)), std::string::npos) << summary;
    // Text that is no time comes back unchanged.
    EXPECT_EQ(sg::ui::LocalTimeText("not a time"), "not a time");
    // Integer division counts whole rows: 310 pixels with rows of 24 give 12 and pass, 280 give 11
    // and fail.
    EXPECT_GE(table->viewport()->height() / table->rowHeight(0), 12);

    // The key goes to the table, not to the window, so it has to get past the table to close
    // anything.
    QTest::keyClick(table, Qt::Key_Escape);  // Esc closes it
    EXPECT_FALSE(window.isVisible());
}

// The counterpart of the range being put back after Fetch missing: a range typed meanwhile wins.
// Restoring the old one regardless would leave 2 and an empty box.
TEST(RunReportWindow, FetchMissingLeavesARangeEditedDuringItsRun) {
    ReportRig rig;
    auto& window = rig.OpenAndChooseFolder();
    rig.Edit("txtFrom")->setText("2");
    rig.Edit("txtTo")->setText("");
    // Opens the report window although no run has taken place. Its button still works, as the
    // missing images are found without a report.
    rig.MenuCommand("mnuRunReport")->trigger();
    ASSERT_NE(window.RunReport(), nullptr);
    // The user types a new range while the run fetches.
    rig.fetcher.onFetch = [&] {
        rig.Edit("txtFrom")->setText("3");
        rig.Edit("txtTo")->setText("2");
    };

    window.RunReport()->findChild<QPushButton*>("cmdFetchMissing")->click();

    // Three fetches although From said 2: the batch follows the missing items, not the boxes.
    ASSERT_EQ(rig.PageFetches(), 3);  // every image is missing
    EXPECT_EQ(rig.Edit("txtFrom")->text(), "3");
    EXPECT_EQ(rig.Edit("txtTo")->text(), "2");
}

// Triggers the same command three times with no report, a good one and a damaged one in the
// folder. The file has to be read anew each time for the results to differ.
TEST(RunReportWindow, MenuBarShowsTheLastReportOfTheWorkingFolder) {
    ReportRig rig;
    auto& window = rig.OpenAndChooseFolder();
    QAction* command = rig.MenuCommand("mnuRunReport");
    ASSERT_NE(command, nullptr);

    // No run yet: the window says so.
    command->trigger();
    ASSERT_NE(window.RunReport(), nullptr);
    EXPECT_EQ(window.RunReport()->findChild<QTableWidget*>("tblItems")->rowCount(), 0);
    EXPECT_NE(window.RunReport()->findChild<QLabel*>("lblSummary")->text().toStdString().find("No run report"), std::string::npos);

    // A report written by an earlier run is read back.
    rig.work.write("scenegrab-report.json",
                   R"({"data_centre":"EDC","gateway_version":"3.6.2","started":"s","ended":"e",)"
                   R"("range":{"from":2,"to":2},"ended_by":"cancelled","items":[{"index":2,"image":"x.jpg",)"
                   R"("link":"http://h/2","outcome":"refused","reason":"why","bytes":0,"seconds":0}],)"
                   R"("counts":{"fetched":0,"present":0,"failed":0,"refused":1},"missing_outside_range":[1,3]})");
    command->trigger();
    QTableWidget* table = window.RunReport()->findChild<QTableWidget*>("tblItems");
    // Only the items of the report become rows. Items 1 and 3, listed as missing outside the
    // range, get none.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), "x.jpg");
    EXPECT_EQ(table->item(0, 2)->text(), "refused");
    EXPECT_EQ(table->item(0, 3)->text(), "why");
    const std::string summary = window.RunReport()->findChild<QLabel*>("lblSummary")->text().toStdString();
    EXPECT_NE(summary.find("cancelled"), std::string::npos) << summary;
    EXPECT_NE(summary.find("missing outside the range 2"), std::string::npos) << summary;

    // A damaged report is told, not shown as an empty run.
    rig.work.write("scenegrab-report.json", "{ not json");
    command->trigger();
    // The row of the good report must be gone too, or it would pass for the content of the damaged
    // one.
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_NE(window.RunReport()->findChild<QLabel*>("lblSummary")->text().toStdString().find("not a run report"), std::string::npos);
}

TEST(RunReportWindow, FolderChoiceTellsOfImagesMissingBeforeTheResumeIndex) {
    ReportRig rig;
    // The spaces around the number and the line end must not keep it from being read as 3.
    rig.work.write("lastfile", " 3 \r\n");
    rig.work.write(kNames[1], "jpeg");
    rig.OpenAndChooseFolder();
    EXPECT_EQ(rig.Edit("txtFrom")->text(), "3");
    // Of items 1 and 2 before the resume index, item 2 is on disk, which leaves one. Item 3 is
    // missing as well but does not lie before itself.
    EXPECT_EQ(rig.Label("Panel2")->text(), "1 image before item 3 is missing");
}

} // namespace

namespace {

TEST(RunReportWindow, TimesGiveTheYearInFourDigitsInEveryLocale) {
    // A default-constructed QLocale is the current default, kept here to be put back at the end.
    // The loop uses EXPECT, not ASSERT, because an early return would leave a changed default to
    // later tests.
    const QLocale saved;
    for (const char* name : {"en_US", "en_GB", "de_DE", "ru_RU", "fr_FR", "ja_JP", "C"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // A date in the middle of the year stays in 2003 in whatever time zone the machine is set
        // to.
        const std::string text = sg::ui::LocalTimeText("2003-06-01T09:15:04+00:00");
        EXPECT_NE(text.find("2003"), std::string::npos) << text;
        // The second search starts one character past the first hit. Without a hit, npos + 1 wraps
        // to 0 and the whole text is searched in vain, so only the check above fails.
        EXPECT_EQ(text.find("2003", text.find("2003") + 1), std::string::npos) << text;  // once
    }
    QLocale::setDefault(saved);
}

} // namespace
