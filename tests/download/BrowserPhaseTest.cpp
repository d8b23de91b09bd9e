// The browser phase of one item, driven through every title sequence the
// driver reacts to, with the waits and page loads it makes on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FakeBatchRig.h"
#include "download/BatchDriver.h"
#include "download/Browser.h"
#include "download/RunControl.h"

namespace {

using sg::test::Trace;

// Title of the reset page. Reading it sends the driver on to the item's browse page. The table
// kCases copies these strings during static initialisation, which runs from top to bottom within a
// file, so they must stay above it.
const std::string FULL = "USGS Landsat Project - Landsat 7 Home page";
// Accepted like FULL while the reset page is first awaited, but not after a recovery, where
// polling goes on until FULL is read. In the wait for the browse page it counts as just another
// title.
const std::string SHORT = "USGS Landsat Project";
// The title that ends the phase: progress text, a pause of 500, then READY.
const std::string PRODUCT = "EOS Data Gateway: Browse Product";
// Ends the whole run with a message instead of being waited out.
const std::string SIGNIN = "EOS Data Gateway: EOS Data Gateway Sign-in";
// Starts a recovery: a wait of 1 second, a reset load, a wait of 15 seconds and a second reset
// load.
const std::string COMPLETED = "EOS Data Gateway: Browse Completed";
// Taken from the download code, so the cases follow if that text changes. Its recovery differs
// from that of COMPLETED in the first wait, 15 seconds instead of 1.
const std::string NOTFOUND = sg::download::kServerNotFoundTitle;
// Stands for any title the driver does not know. What follows depends on whether the browser is
// still loading.
const std::string ERROR_PAGE = "500 Internal Server Error";

const std::string NAV_RESET = std::string("nav:") + sg::test::kResetUrl;
// The listing writes this link with "&amp;", while the expected address has a plain "&", so the
// comparison also covers the unescaping on the way to the browser.
const std::string NAV_PAGE = "nav:" + sg::test::PageUrl(1);
const std::string PROGRESS = "status2:Browse in progress...for " + sg::test::NameOf(1);
const std::string READY = "status2:Browse Complete...";

// The trace entry of a title read, as opposed to Caption, the entry for a title put on display.
std::string T(const std::string& title) { return "title:" + title; }
std::string Caption(const std::string& title) { return "caption:" + title; }

// One row of the table: the titles the browser will report and the exact events they must cause.
struct PhaseCase {
    const char* name;
    std::string titleBefore;  // PageTitle left by an earlier run
    // Used up in order, one per read. An empty optional is a read that fails and is traced as
    // "title:-"; kThrowTitle makes the read throw.
    std::vector<std::optional<std::string>> titles;
    Trace expected;  // from the item number up to "Browse Complete..."
    bool loading = false;  // the browser reports a load under way throughout
};
// GoogleTest finds this overload through the type's namespace and prints the case name; otherwise
// it would dump the struct's raw bytes.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

// The events of the browser phase: after the item number, up to the ready text.
Trace PhaseEvents(const Trace& events) {
    Trace out;
    // Starts at 1 to drop "status3:1". If READY never comes, all the remaining events are
    // returned, and the failed comparison shows how far the run got.
    for (std::size_t i = 1; i < events.size(); ++i) {
        out.push_back(events[i]);
        if (events[i] == READY) break;
    }
    return out;
}

class BrowserPhaseTitles : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(BrowserPhaseTitles, FollowsTheTitlesToTheBrowsePage) {
    const PhaseCase& c = GetParam();
    sg::test::FakeBatchRig rig;
    sg::test::WriteListing(rig, {sg::test::DateCell(1)});
    rig.state.pageTitle = c.titleBefore;
    rig.browser.titles.assign(c.titles.begin(), c.titles.end());
    rig.browser.busy = c.loading;

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const Trace events = rig.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "status3:1");
    EXPECT_EQ(PhaseEvents(events), c.expected);
    // The fetch follows the ready state after its second pause.
    const auto ready = std::find(events.begin(), events.end(), READY);
    ASSERT_NE(ready, events.end());
    ASSERT_GE(events.end() - ready, 3);
    EXPECT_EQ(ready[-1], "pause 500");
    EXPECT_EQ(ready[1], "pause 500");
    EXPECT_EQ(ready[2], "status2:Downloading BROWSE product page...");
    EXPECT_TRUE(rig.state.pageTitle.empty());
    EXPECT_TRUE(rig.dir.exists(sg::test::NameOf(1)));
    EXPECT_FALSE(rig.window.warningVisible);
}

// Reading guide: a poll for the reset page is traced as "pump" and a title, one for the browse
// page as "warn:off", "pump" and a title. An unknown title adds "busy", the question whether a
// load is still under way. In the second case FULL is read again right after NAV_PAGE, meaning the
// old page still shows, so the driver waits 15 seconds and loads the browse page once more.
const PhaseCase kCases[] = {
    {"BrowsePageAtTheFirstRead", "", {FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ResetTitleStillShowingLoadsThePageAgainAfter15Seconds", "", {FULL, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(FULL), "wait 15",
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"BrowseCompletedWaits1Then15SecondsWithTwoResetLoads", "", {FULL, COMPLETED, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(COMPLETED),
      Caption(COMPLETED), "warn:on", "wait 1", NAV_RESET,
      Caption(COMPLETED), "wait 15", NAV_RESET, "pump", T(FULL),
      Caption(FULL), NAV_PAGE, PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ServerNotFoundWaits15Then15Seconds", "", {FULL, NOTFOUND, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(NOTFOUND),
      Caption(NOTFOUND), "warn:on", "wait 15", NAV_RESET,
      Caption(NOTFOUND), "wait 15", NAV_RESET, "pump", T(FULL),
      Caption(FULL), NAV_PAGE, PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ShortResetTitleAcceptedBeforeTheBrowsePage", "", {SHORT, PRODUCT},
     {"busy", NAV_RESET, "pump", T(SHORT),
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ShortResetTitleInARecoverStateKeepsPolling", "", {FULL, COMPLETED, SHORT, SHORT, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(COMPLETED),
      Caption(COMPLETED), "warn:on", "wait 1", NAV_RESET,
      Caption(COMPLETED), "wait 15", NAV_RESET, "pump", T(SHORT),
      "pump", T(SHORT),
      "pump", T(FULL),
      Caption(FULL), NAV_PAGE, PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ShortResetTitleInTheBrowseWaitIsJustAnotherTitle", "", {FULL, SHORT, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(SHORT), PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ServerNotFoundWhileAwaitingTheResetPage", "", {NOTFOUND, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(NOTFOUND),
      "pump", "wait 15", NAV_RESET, T(FULL),
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ServerNotFoundInTheRecoverAfterCompletedReloadsToo", "", {FULL, COMPLETED, NOTFOUND, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(COMPLETED),
      Caption(COMPLETED), "warn:on", "wait 1", NAV_RESET,
      Caption(COMPLETED), "wait 15", NAV_RESET, "pump", T(NOTFOUND),
      Caption(NOTFOUND), "wait 15", NAV_RESET, "pump", T(FULL),
      Caption(FULL), NAV_PAGE, PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"BrowseCompletedInTheRecoverAfterNotFoundDoesNotReload", "", {FULL, NOTFOUND, COMPLETED, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(NOTFOUND),
      Caption(NOTFOUND), "warn:on", "wait 15", NAV_RESET,
      Caption(NOTFOUND), "wait 15", NAV_RESET, "pump", T(COMPLETED),
      "pump", T(FULL),
      Caption(FULL), NAV_PAGE, PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"FailedTitleReadKeepsThePageTitle", "", {std::nullopt, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", "title:-",
      "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ThrowingTitleReadKeepsTheResetTitleSoThePageIsLoadedAgain", "", {FULL, sg::test::kThrowTitle, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(sg::test::kThrowTitle), "wait 15",
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    // A load that ended on a title of none of the gateway's pages (an error
    // status, an empty reply) is waited for as an unreachable server is, and
    // the reset page loaded again, instead of a poll that never asks again.
    {"ErrorPageInTheBrowseWaitGoesThroughTheResetPageAfter15Seconds", "", {FULL, ERROR_PAGE, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(ERROR_PAGE), "busy",
      Caption(ERROR_PAGE), "warn:on", "wait 15", NAV_RESET, "pump", T(FULL),
      Caption(FULL), NAV_PAGE, PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ErrorPageWhileAwaitingTheResetPageLoadsItAgainAfter15Seconds", "", {ERROR_PAGE, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(ERROR_PAGE),
      "pump", "busy", Caption(ERROR_PAGE), "wait 15", NAV_RESET, T(FULL),
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    {"ErrorPageInARecoverStateLoadsTheResetPageAgain", "", {FULL, COMPLETED, ERROR_PAGE, FULL, PRODUCT},
     {"busy", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(COMPLETED),
      Caption(COMPLETED), "warn:on", "wait 1", NAV_RESET,
      Caption(COMPLETED), "wait 15", NAV_RESET, "pump", T(ERROR_PAGE),
      "busy", Caption(ERROR_PAGE), "wait 15", NAV_RESET, "pump", T(FULL),
      Caption(FULL), NAV_PAGE, PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},

    // While the browser still loads, any title is the page on its way.
    {"UnknownTitleWhileLoadingKeepsPolling", "", {FULL, ERROR_PAGE, PRODUCT},
     {"busy", "stop", NAV_RESET, "pump", T(FULL),
      NAV_PAGE, "warn:off", "pump", T(ERROR_PAGE), "busy", PROGRESS,
      "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY},
     /*loading=*/true},

    {"TitleOfAnEarlierRunIsSeenByTheFirstPass", FULL, {PRODUCT},
     {"busy", NAV_RESET,
      NAV_PAGE, "warn:off", "pump", T(PRODUCT), PROGRESS,
      "pause 500", READY}},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Titles, BrowserPhaseTitles, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BrowserPhase, BusyBrowserIsStoppedBeforeTheResetPageIsLoaded) {
    sg::test::FakeBatchRig rig;
    sg::test::WriteListing(rig, {sg::test::DateCell(1)});
    rig.browser.busy = true;
    rig.browser.titles = {FULL, PRODUCT};
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    const Trace events = rig.Events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(Trace(events.begin() + 1, events.begin() + 4), (Trace{"busy", "stop", NAV_RESET}));
}

TEST(BrowserPhase, UnexpectedPageWaitNamesThePageAndCountsDown) {
    sg::test::FakeBatchRig rig;
    sg::test::WriteListing(rig, {sg::test::DateCell(1)});
    rig.browser.titles = {FULL, ERROR_PAGE, FULL, PRODUCT};
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    const std::string what = "Unexpected page \"" + ERROR_PAGE + "\" — going through the reset page again";
    ASSERT_GE(rig.window.waitTexts.size(), 2u);
    EXPECT_EQ(rig.window.waitTexts.front(), what + " in 15 s");
    EXPECT_EQ(rig.window.waitSecondsLeft.front(), 15);
    EXPECT_EQ(rig.window.waitTexts.back(), what + " now");
}

TEST(BrowserPhase, PollsSleepUntilTheNextEventOnceTheTitleStands) {
    // Right after a request and after a new title the poll only pumps; the
    // same title read again means nothing is pending: the next polls sleep.
    // Measured against the same item reaching its page at once, whose only
    // sleeps are those of its waits.
    auto awaits = [](std::initializer_list<std::string> titles) {
        sg::test::FakeBatchRig rig;
        sg::test::WriteListing(rig, {sg::test::DateCell(1)});
        rig.browser.titles.assign(titles.begin(), titles.end());
        EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
        return rig.loop.awaits;
    };
    EXPECT_EQ(awaits({FULL, SHORT, SHORT, SHORT, PRODUCT}) - awaits({FULL, SHORT, PRODUCT}), 2);
}

TEST(BrowserPhase, SignInPageEndsTheRunWithItsMessage) {
    sg::test::FakeBatchRig rig;
    sg::test::WriteListing(rig, {sg::test::DateCell(1), sg::test::DateCell(2)});
    rig.dir.write("first.txt", "page");
    rig.dir.write("first2.txt", "page");
    rig.browser.titles = {FULL, SIGNIN};

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::SignInRequired);

    const Trace expected = {
        "status3:1", "busy", NAV_RESET, "pump", T(FULL),
        NAV_PAGE, "warn:off", "pump", T(SIGNIN),
        Caption(SIGNIN), "status2:", "msg:You need to sign-in to account first!",
    };
    EXPECT_EQ(rig.Events(), expected);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Warning);
    EXPECT_EQ(rig.browser.caption, SIGNIN);
    EXPECT_EQ(rig.state.pageTitle, SIGNIN);
    EXPECT_EQ(rig.state.currentIndex, 1);
    EXPECT_TRUE(rig.dir.exists("first.txt"));
    EXPECT_TRUE(rig.dir.exists("first2.txt"));
    EXPECT_FALSE(rig.dir.exists(sg::test::NameOf(1)));
}

// A page of an unexpected title (an error status) is asked for again through
// the reset page five times, 15 s apart; the sixth fails the item with the
// title as its reason, and the run goes on with the next item.
TEST(BrowserPhase, AnUnexpectedPageFailsTheItemAfterFiveRetries) {
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> firstItem;
        long pageLoads;  // of the first item's browse product page
    };
    std::vector<std::optional<std::string>> browsePage{FULL};
    for (int retry = 0; retry < 5; ++retry) {
        browsePage.push_back(ERROR_PAGE);
        browsePage.push_back(FULL);
    }
    browsePage.push_back(ERROR_PAGE);
    const std::vector<std::optional<std::string>> resetPage(6, ERROR_PAGE);
    for (const Case& c : {Case{"browse product page", browsePage, 6}, Case{"reset page", resetPage, 0}}) {
        SCOPED_TRACE(c.what);
        sg::test::FakeBatchRig rig;
        sg::download::RunControl control;
        rig.ctx.control = &control;
        sg::test::WriteListing(rig, {sg::test::DateCell(1), sg::test::DateCell(2)});
        rig.browser.titles.assign(c.firstItem.begin(), c.firstItem.end());
        rig.browser.titles.push_back(FULL);
        rig.browser.titles.push_back(PRODUCT);

        EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

        ASSERT_EQ(control.ledger.items.size(), 2u);
        EXPECT_EQ(control.ledger.items[0].outcome, sg::download::ItemOutcome::Failed);
        EXPECT_EQ(control.ledger.items[0].reason, ERROR_PAGE);
        EXPECT_EQ(control.ledger.items[1].outcome, sg::download::ItemOutcome::Fetched);
        EXPECT_FALSE(rig.dir.exists(sg::test::NameOf(1)));
        EXPECT_EQ(rig.dir.read("lastfile"), " 2 \r\n");

        const Trace events = rig.Events();
        const auto item2 = std::find(events.begin(), events.end(), "status3:2");
        ASSERT_NE(item2, events.end());
        const Trace first(events.begin(), item2);
        EXPECT_EQ(std::count(first.begin(), first.end(), NAV_PAGE), c.pageLoads);
        EXPECT_EQ(std::count(first.begin(), first.end(), "wait 15"), 5);
        EXPECT_EQ(std::count(first.begin(), first.end(), NAV_RESET), 6);
        EXPECT_EQ(std::count(first.begin(), first.end(),
                             "status2:Unexpected page \"" + ERROR_PAGE +
                                 "\" again — the item failed, going on with the next"),
                  1);
        EXPECT_EQ(std::count_if(first.begin(), first.end(),
                                [](const std::string& e) { return e.rfind("fetch-", 0) == 0; }),
                  0);
        EXPECT_FALSE(rig.window.warningVisible);
    }
}

} // namespace
