// A whole run of Begin: the working-folder check, the range, the skip test,
// strict and tolerant failures, the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "FakeBatchRig.h"
#include "download/BatchDriver.h"
#include "download/RunControl.h"
#include "state/StepError.h"
#include "support/RunEndedBy.h"

namespace {

using sg::test::FakeBatchRig;
using sg::test::DateCell;
using sg::test::NameOf;
using sg::test::PageUrl;
using sg::test::StraightTitles;
using sg::test::Trace;

const std::string FULL = "USGS Landsat Project - Landsat 7 Home page";
const std::string PRODUCT = "EOS Data Gateway: Browse Product";
const std::string kAllLoaded = "Все загружено, блин";

int Count(const Trace& events, const std::string& prefix) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

bool HasBrowserActivity(const Trace& events) {
    return Count(events, "busy") + Count(events, "nav:") + Count(events, "title:") + Count(events, "fetch-") > 0;
}

TEST(BatchRun, WithoutWorkingFolderOnlyTheMessageIsShown) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.window.texts[sg::listing::ListingBox::WorkFolder] = "Working Dir";

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::NoWorkFolder);

    EXPECT_EQ(rig.trace, (Trace{"msg:You need to choose working directory first"}));
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Warning);
    EXPECT_FALSE(rig.dir.exists("temp.txt"));
    EXPECT_FALSE(rig.dir.exists("dest.txt"));
    EXPECT_TRUE(rig.state.browseUrls.empty());
}

TEST(BatchRun, CompleteRunFetchesEveryItemThenShowsTheEndAndDeletesThePageFiles) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    StraightTitles(rig, 2);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const Trace events = rig.Events();
    EXPECT_EQ(Count(events, "status3:1"), 1);
    EXPECT_EQ(Count(events, "status3:2"), 1);
    EXPECT_EQ(events.back(), "msg:" + kAllLoaded);
    EXPECT_EQ(rig.window.messages.back().icon, sg::MsgIcon::None);
    EXPECT_TRUE(rig.dir.exists(NameOf(1)));
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 2 \r\n");
    EXPECT_FALSE(rig.dir.exists("first.txt"));
    EXPECT_FALSE(rig.dir.exists("first2.txt"));
    EXPECT_EQ(rig.state.currentIndex, 3);
    EXPECT_EQ(rig.window.countCaption, "2 of 2");
}

// A range that holds no item of the listing fetches nothing and says so
// instead of the all-done message; images of the listing missing then count
// as missing.
struct EmptyRangeCase {
    const char* name;
    const char* from;
    const char* to;
    int present;  // items 1..present have their image
    const char* message;
    bool imagesMissing;
};

class EmptyRange : public ::testing::TestWithParam<EmptyRangeCase> {};

TEST_P(EmptyRange, FetchesNothingAndSaysWhy) {
    const EmptyRangeCase& c = GetParam();
    FakeBatchRig rig;
    sg::download::RunControl control;
    rig.ctx.control = &control;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3)});
    for (int i = 1; i <= c.present; ++i) rig.dir.write(NameOf(i), "jpeg");
    rig.window.texts[sg::listing::ListingBox::From] = c.from;
    rig.window.texts[sg::listing::ListingBox::To] = c.to;
    rig.dir.write("first.txt", "old");
    rig.dir.write("first2.txt", "old");

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const Trace all = sg::test::CollapseWaits(rig.trace);
    EXPECT_FALSE(HasBrowserActivity(all));
    EXPECT_EQ(Count(all, "status3:"), 0);
    EXPECT_EQ(all.back(), std::string("msg:") + c.message);
    EXPECT_EQ(rig.window.messages.back().icon, sg::MsgIcon::Warning);
    EXPECT_EQ(control.ledger.ImagesMissing(), c.imagesMissing);
    EXPECT_TRUE(control.ledger.missingInRange.empty());
    EXPECT_EQ(control.ledger.missingOutsideRange.size(), static_cast<std::size_t>(3 - c.present));
    EXPECT_FALSE(rig.dir.exists("first.txt"));
    EXPECT_FALSE(rig.dir.exists("first2.txt"));
    EXPECT_FALSE(rig.dir.exists("lastfile"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyRange,
    ::testing::Values(
        EmptyRangeCase{"FromAboveTo", "3", "2", 0,
                       "Nothing to fetch: From 3 lies above To 2.\n3 images of the listing are missing (see the Run report).",
                       true},
        EmptyRangeCase{"ResumeIndexPastTheEnd", "20", "", 1,
                       "Nothing to fetch: the resume index or the range starts at 20, past the listing's end (3 items).\n"
                       "2 images of the listing are missing (see the Run report).",
                       true},
        EmptyRangeCase{"PastTheEndWithOneMissing", "4", "9", 2,
                       "Nothing to fetch: the resume index or the range starts at 4, past the listing's end (3 items).\n"
                       "1 image of the listing is missing (see the Run report).",
                       true},
        EmptyRangeCase{"PastTheEndWithEveryImagePresent", "20", "", 3,
                       "Nothing to fetch: the resume index or the range starts at 20, past the listing's end (3 items).\n"
                       "Every image of the listing is present.",
                       false}),
    [](const ::testing::TestParamInfo<EmptyRangeCase>& testCase) { return std::string(testCase.param.name); });

TEST(BatchRun, RangeIsTakenOnceAtTheStart) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    StraightTitles(rig, 2);
    rig.loop.onPump = [&] { rig.window.texts[sg::listing::ListingBox::To] = "1"; };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
}

TEST(BatchRun, PresentImagesAreSkippedWithoutBrowserActivity) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.dir.write(NameOf(1), "image one");
    rig.dir.write(NameOf(2), "image two");

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const Trace expected = {
        "status3:1", "status2:File already loaded...skipping", "pause 500", "wait 1", "status2:File received",
        "status3:2", "status2:File already loaded...skipping", "pause 500", "wait 1", "status2:File received",
        "msg:" + kAllLoaded,
    };
    EXPECT_EQ(rig.Events(), expected);
    EXPECT_EQ(rig.dir.read(NameOf(1)), "image one");
    EXPECT_EQ(rig.dir.read("lastfile"), " 2 \r\n");
    EXPECT_FALSE(rig.state.skipCurrent);
}

// Two scenes whose rule names coincide: the first keeps the name (and its saved
// image), the second is fetched under the name with its index.
TEST(BatchRun, SceneWhoseNameIsTakenIsFetchedUnderItsIndex) {
    FakeBatchRig rig;
    sg::download::RunControl control;
    rig.ctx.control = &control;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(1)});
    rig.dir.write(NameOf(1), "image one");
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const std::string renamed = "110100_102233-2.jpg";
    EXPECT_EQ(rig.dir.read(NameOf(1)), "image one");
    EXPECT_TRUE(rig.dir.exists(renamed));
    ASSERT_EQ(control.ledger.items.size(), 2u);
    EXPECT_EQ(control.ledger.items[0].outcome, sg::download::ItemOutcome::Present);
    EXPECT_EQ(control.ledger.items[1].outcome, sg::download::ItemOutcome::Fetched);
    EXPECT_EQ(control.ledger.items[1].image, renamed);
    EXPECT_NE(rig.dir.read("scenegrab-report.json").find("\"image\": \"" + renamed + "\""), std::string::npos)
        << rig.dir.read("scenegrab-report.json");
    EXPECT_EQ(rig.window.messages.back().text, kAllLoaded);
}

// An image refused from its header is a refused item, with the fetcher's reason.
TEST(BatchRun, ImageBeyondTheLimitsIsRefused) {
    FakeBatchRig rig;
    sg::download::RunControl control;
    rig.ctx.control = &control;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    StraightTitles(rig, 2);
    rig.fetcher.imageRefusals.insert(sg::test::ImageLinkOf(1));

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    ASSERT_EQ(control.ledger.items.size(), 2u);
    EXPECT_EQ(control.ledger.items[0].outcome, sg::download::ItemOutcome::Refused);
    EXPECT_EQ(control.ledger.items[0].reason, "the image is too large");
    EXPECT_EQ(control.ledger.items[1].outcome, sg::download::ItemOutcome::Fetched);
    EXPECT_FALSE(rig.dir.exists(NameOf(1)));
    EXPECT_EQ(control.ledger.missingInRange, std::vector<int>{1});
}

TEST(BatchRun, EmptyImageFileIsFetchedAgain) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.dir.write(NameOf(1), "");
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    EXPECT_TRUE(rig.Traced("nav:" + PageUrl(1)));
    EXPECT_EQ(rig.dir.read(NameOf(1)), sg::test::FakeFetcher::DefaultImage(sg::test::ImageLinkOf(1)));
}

// A FIFO under the image's name opens for reading but has no size.
void MakeSizelessImage(FakeBatchRig& rig, int item) {
    ASSERT_EQ(::mkfifo(rig.dir.file(NameOf(item)).c_str(), 0600), 0);
}

TEST(BatchRun, FailingSizeReadStopsAStrictRun) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    MakeSizelessImage(rig, 1);
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Failed);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Critical);
    EXPECT_NE(rig.window.messages[0].text.find(NameOf(1)), std::string::npos) << rig.window.messages[0].text;
    EXPECT_FALSE(HasBrowserActivity(rig.Events()));
}

// A pipe or a device at an image's name holds no image: once the run is
// tolerant the item fails at once, naming it, and the run goes on. Nothing
// waits on the pipe, and nothing is written there.
TEST(BatchRun, APipeOrADeviceAtAnImageNameFailsTheItemAtOnce) {
    FakeBatchRig rig;
    sg::download::RunControl control;
    rig.ctx.control = &control;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3), DateCell(4)});
    MakeSizelessImage(rig, 2);
    std::filesystem::create_symlink("/dev/null", rig.dir.path() / NameOf(3));
    StraightTitles(rig, 2);  // items 1 and 4

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    struct Expected {
        int item;
        const char* kind;
    };
    ASSERT_EQ(control.ledger.items.size(), 4u);
    for (const Expected e : {Expected{2, "a pipe (FIFO)"}, Expected{3, "a character device"}}) {
        SCOPED_TRACE(e.item);
        const std::string reason = "\"" + rig.dir.file(NameOf(e.item)) + "\" is " + e.kind + ", not a file";
        const sg::download::LedgerEntry& entry = control.ledger.items[static_cast<std::size_t>(e.item) - 1];
        EXPECT_EQ(entry.outcome, sg::download::ItemOutcome::Failed);
        EXPECT_EQ(entry.reason, reason);
        EXPECT_TRUE(rig.Traced("status2:" + reason));
        EXPECT_FALSE(rig.Traced("nav:" + PageUrl(e.item)));
    }
    EXPECT_EQ(control.ledger.items[3].outcome, sg::download::ItemOutcome::Fetched);
    EXPECT_TRUE(std::filesystem::is_fifo(rig.dir.path() / NameOf(2)));
    EXPECT_TRUE(std::filesystem::is_symlink(rig.dir.path() / NameOf(3)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 4 \r\n");
}

TEST(BatchRun, FailureInsideTheImageFetchIsPassedOverInTolerantMode) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    StraightTitles(rig, 2);
    rig.fetcher.textFailures.insert(PageUrl(1));

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    EXPECT_FALSE(rig.dir.exists(NameOf(1)));
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 2 \r\n");
    EXPECT_EQ(rig.window.messages.size(), 1u);  // the final message only
}

TEST(BatchRun, FailingImageLinkLeavesNoChannelBusyForTheNextItem) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    StraightTitles(rig, 2);
    rig.fetcher.pages[PageUrl(1)] = "<html>\r\nxxxxxxxxxxx/imswww-usr/no-link\r\n";

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    EXPECT_FALSE(rig.dir.exists(NameOf(1)));
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
    EXPECT_FALSE(rig.files.IsOpen(1));
    EXPECT_FALSE(rig.files.IsOpen(2));
}

TEST(BatchRun, IndexWithoutALinkStopsAStrictRun) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.window.texts[sg::listing::ListingBox::From] = "0.4";  // From index 0.4 becomes item 0
    rig.dir.write("first.txt", "old");
    StraightTitles(rig, 2);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Failed);

    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Critical);
    EXPECT_NE(rig.window.messages[0].text.find("browse link"), std::string::npos) << rig.window.messages[0].text;
    EXPECT_FALSE(HasBrowserActivity(rig.Events()));
    EXPECT_TRUE(rig.dir.exists("first.txt"));
    EXPECT_EQ(rig.state.currentIndex, 0);
}

TEST(BatchRun, RangeBeyondSixteenBitsStopsAStrictRun) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.window.texts[sg::listing::ListingBox::From] = "40000";
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Failed);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Critical);
    EXPECT_FALSE(HasBrowserActivity(rig.Events()));
}

TEST(BatchRun, MissingListingStopsAStrictRunNamingTheStep) {
    FakeBatchRig rig;
    rig.state.temp0Path = rig.dir.file("temp0.txt");  // never written
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Failed);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Critical);
    EXPECT_NE(rig.window.messages[0].text.find("temp0.txt"), std::string::npos) << rig.window.messages[0].text;
}

TEST(BatchRun, BrowserFailureBeforeTheFirstTitleReadStopsTheRun) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.browser.navigateFailures = {1};
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Failed);

    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Critical);
    EXPECT_EQ(rig.Events(), (Trace{"status3:1", "busy", std::string("nav:") + sg::test::kResetUrl,
                                   "msg:" + rig.window.messages[0].text}));
}

TEST(BatchRun, BrowserFailuresAfterTheFirstTitleReadArePassedOver) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    StraightTitles(rig, 2);
    rig.browser.navigateFailures = {2, 3};  // item 1's page load, item 2's reset load
    rig.browser.busyFailures = {2};         // item 2's busy test: counts as busy

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const Trace events = rig.Events();
    const auto item2 = std::find(events.begin(), events.end(), "status3:2");
    ASSERT_NE(item2, events.end());
    ASSERT_GE(events.end() - item2, 5);
    // Each failure passed over is told in the status panel.
    EXPECT_EQ(Trace(item2, item2 + 5),
              (Trace{"status3:2", "busy", "status2:Asking the browser whether it is loading failed: busy test failed",
                     "stop", std::string("nav:") + sg::test::kResetUrl}));
    EXPECT_TRUE(rig.Traced("status2:Loading the reset page failed: navigation failed"))
        << "the failed reset load is told too";
    EXPECT_TRUE(rig.dir.exists(NameOf(1)));
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
    EXPECT_EQ(rig.window.messages.size(), 1u);
}

TEST(BatchRun, FailingImageFetchOfAPresentItemStopsAStrictRun) {
    // All items present: the run never reads a title and stays strict.
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.dir.write(NameOf(1), "damaged");
    rig.dir.write(NameOf(2), "image");
    rig.window.previewTicked = true;
    rig.preview.failAlways = true;

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Failed);

    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Critical);
    EXPECT_FALSE(rig.dir.exists("lastfile"));
    EXPECT_EQ(Count(rig.Events(), "status3:2"), 0);
}

TEST(BatchRun, PumpAfterTheWindowClosedEndsTheRunAtOnce) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.dir.write("first.txt", "old");
    StraightTitles(rig, 1);
    rig.loop.stopAfterPumps = 1;

    EXPECT_EQ(sg::test::EndingThrownBy([&] { sg::download::RunBatch(rig.ctx, rig.Range()); }), sg::RunEnding::Interrupted);

    EXPECT_EQ(rig.Events(), (Trace{"status3:1", "busy", std::string("nav:") + sg::test::kResetUrl, "pump"}));
    EXPECT_TRUE(rig.window.messages.empty());
    EXPECT_TRUE(rig.dir.exists("first.txt"));
}

TEST(BatchRun, WindowClosingDuringTheItemWaitEndsTheRunBeforeTheResumeIndex) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.dir.write(NameOf(1), "image");
    rig.loop.stopAfterPumps = 1;  // the first pump is the one of WaitSeconds(1)

    EXPECT_EQ(sg::test::EndingThrownBy([&] { sg::download::RunBatch(rig.ctx, rig.Range()); }), sg::RunEnding::Interrupted);
    EXPECT_FALSE(rig.dir.exists("lastfile"));
    EXPECT_TRUE(rig.window.messages.empty());
}

TEST(BatchRun, UnknownGatewayVersionEndsTheRunBeforeTheBrowser) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.state.gatewayVersion = "3.6.0";
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::UnknownGatewayVersion);
    EXPECT_EQ(rig.window.messageTexts(), std::vector<std::string>{"Unknown gateway version"});
    EXPECT_FALSE(rig.window.ended);  // the caller ends the program
    EXPECT_TRUE(rig.dir.exists("temp.txt"));
    EXPECT_FALSE(HasBrowserActivity(rig.Events()));
}

TEST(BatchRun, UnsafeImageNameIsRefusedAndTheRunGoesOn) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {"../escaped", DateCell(2)});
    ASSERT_FALSE(std::filesystem::exists(rig.dir.path().parent_path() / "escaped.jpg"));
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const Trace events = rig.Events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(Trace(events.begin(), events.begin() + 3),
              (Trace{"status3:1", "status2:Refused unsafe image name for item 1", "status3:2"}));
    EXPECT_FALSE(rig.Traced("nav:" + PageUrl(1)));
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path().parent_path() / "escaped.jpg"));
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 2 \r\n");
}

TEST(BatchRun, UnsafeOnlyItemWritesNoResumeIndex) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {"a/b"});
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_FALSE(rig.dir.exists("lastfile"));
    EXPECT_FALSE(HasBrowserActivity(rig.Events()));
}

TEST(BatchRun, ItemWithoutANameInTolerantModeIsPassedOverWithANotice) {
    // Two links but one name: item 2 has no name once the run is tolerant.
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    std::string listing = rig.dir.read("temp0.txt");
    const std::string secondCell = "<b>Sample</b>\r\n<td>filler</td>\r\n<td>" + DateCell(2) + "</td>\r\n";
    listing.erase(listing.find(secondCell), secondCell.size());
    rig.dir.write("temp0.txt", listing);
    rig.window.texts[sg::listing::ListingBox::To] = "2";
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    EXPECT_TRUE(rig.Traced("status2:No link or image name for item 2"));
    EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
}

} // namespace
