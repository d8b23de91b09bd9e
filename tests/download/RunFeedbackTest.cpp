// What the window tells during a run, on the fake clock: the countdown of the
// waits for the gateway in panel 2 (and the warning mark's tooltip), and the
// progress bar's text with the time left.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeBatchRig.h"
#include "download/BatchDriver.h"
#include "download/Browser.h"
#include "download/TimeLeft.h"

namespace {

using sg::test::FakeBatchRig;
using sg::test::DateCell;

const std::string FULL = "USGS Landsat Project - Landsat 7 Home page";
const std::string PRODUCT = "EOS Data Gateway: Browse Product";
const std::string COMPLETED = "EOS Data Gateway: Browse Completed";
const std::string NOTFOUND = sg::download::kServerNotFoundTitle;

// "<what> in N s" for N from `seconds` down to 1, then "<what> now".
std::vector<std::string> Countdown(const std::string& what, int seconds) {
    std::vector<std::string> texts;
    for (int left = seconds; left >= 1; --left) texts.push_back(what + " in " + std::to_string(left) + " s");
    texts.push_back(what + " now");
    return texts;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct CountdownCase {
    const char* name;
    std::vector<std::optional<std::string>> titles;
    std::vector<std::string> expected;
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

const std::string kBusy = "Gateway busy — asking again";
const std::string kNotReachable = "Server not reachable — trying again";
const std::string kNotShown = "Browse product page not shown yet — loading it again";

const CountdownCase kCountdowns[] = {
    {"BrowseCompletedCountsDown1Then15", {FULL, COMPLETED, FULL, PRODUCT},
     Join({Countdown(kBusy, 1), Countdown(kBusy, 15)})},
    {"ServerNotFoundCountsDown15Then15", {FULL, NOTFOUND, FULL, PRODUCT},
     Join({Countdown(kNotReachable, 15), Countdown(kNotReachable, 15)})},
    {"ServerNotFoundWhileAwaitingTheResetPage", {NOTFOUND, FULL, PRODUCT}, Countdown(kNotReachable, 15)},
    {"ResetPageStillShowing", {FULL, FULL, PRODUCT}, Countdown(kNotShown, 15)},
    {"ServerNotFoundInTheRecoverAfterCompleted", {FULL, COMPLETED, NOTFOUND, FULL, PRODUCT},
     Join({Countdown(kBusy, 1), Countdown(kBusy, 15), Countdown(kNotReachable, 15)})},
    {"NoWaitNoCountdown", {FULL, PRODUCT}, {}},
};

class RunCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(RunCountdown, Panel2CountsTheWaitDownToItsEnd) {
    const CountdownCase& c = GetParam();
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.browser.titles.assign(c.titles.begin(), c.titles.end());

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    EXPECT_EQ(rig.window.waitTexts, c.expected);
    // Told once per whole second left, then 0 at the end of each wait.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const bool end = c.expected[i].size() > 4 && c.expected[i].compare(c.expected[i].size() - 4, 4, " now") == 0;
        EXPECT_EQ(rig.window.waitSecondsLeft[i] == 0, end) << c.expected[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, RunCountdown, ::testing::ValuesIn(kCountdowns),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RunCountdown, TheWaitsKeepTheirLengthAndTheirPlaceAmongTheSteps) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.browser.titles.assign({FULL, COMPLETED, FULL, PRODUCT});
    const std::int64_t before = rig.loop.now;
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_TRUE(rig.Traced("wait 1"));
    EXPECT_TRUE(rig.Traced("wait 15"));
    // Polls, the waits of 1 and 15 s and the item's WaitSeconds(1), one second per pump.
    EXPECT_EQ(rig.loop.now - before, rig.loop.pumps);
    EXPECT_GE(rig.loop.pumps, 1 + 15 + 1);
}

TEST(RunProgressText, CountsTheRangeAndEstimatesFromTheFetchedItemsOnly) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3), DateCell(4)});
    rig.dir.write(sg::test::NameOf(1), "present");
    for (int i = 0; i < 3; ++i) {
        rig.browser.titles.push_back(FULL);
        rig.browser.titles.push_back(PRODUCT);
    }
    // Every pump lets 30 s pass: a fetched item takes 3 pumps (two polls and
    // the item's wait) and 5 s of pauses, 95 s in all.
    rig.loop.secondsPerPump = 30;
    rig.loop.fakeWall = true;

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    // Each item is told from its start, as panel 3 tells it, and again at its end.
    EXPECT_EQ(rig.window.progressTexts, (std::vector<std::string>{
                                            "",                            // an earlier run's text goes
                                            "1 of 4",                      // nothing fetched yet
                                            "1 of 4",
                                            "2 of 4",
                                            "2 of 4 — about 4 min left",   // 2 x 95 s
                                            "3 of 4 — about 4 min left",   // item 3 still to go
                                            "3 of 4 — about 2 min left",   // 1 x 95 s
                                            "4 of 4 — about 2 min left",
                                            "4 of 4",
                                        }));
    // The count is of the images in the folder: 1 at the start, 4 at the end.
    EXPECT_EQ(rig.window.countCaption, "4 of 4");
}

TEST(RunProgressText, FailuresAreCountedAsTheyHappenAndTheCountIsOfTheImagesInTheFolder) {
    FakeBatchRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3), DateCell(4)});
    rig.dir.write(sg::test::NameOf(1), "present");
    for (int i = 0; i < 3; ++i) {
        rig.browser.titles.push_back(FULL);
        rig.browser.titles.push_back(PRODUCT);
    }
    for (int item : {2, 3}) {  // these two fail
        rig.fetcher.imageFailures.insert("http://gw.test:8080/imswww-usr/browse/img" + std::to_string(item) + ".jpg");
    }
    std::string countDuring4, barDuring4;  // as item 4 runs
    rig.loop.onPause = [&](int) {
        if (rig.window.status[3] != "4" || !countDuring4.empty()) return;
        countDuring4 = rig.window.countCaption;
        barDuring4 = rig.window.progressTexts.back();
    };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    EXPECT_EQ(countDuring4, "1 of 4");  // one image in the folder while the two failed
    EXPECT_EQ(barDuring4.rfind("4 of 4 — 2 failed — about ", 0), 0u) << barDuring4;
    EXPECT_EQ(rig.window.progressTexts.back(), "4 of 4 — 2 failed");
    EXPECT_EQ(rig.window.countCaption, "2 of 4");
}

TEST(TimeLeft, BegunMinutesOrTensOfSecondsOfTheMeanTimesTheItemsLeft) {
    struct Case {
        std::vector<std::int64_t> fetchedMs;
        int done, last, itemsLeft, failed;
        const char* text;
    } cases[] = {
        {{}, 1, 3, 2, 0, "1 of 3"},
        {{6000}, 1, 11, 10, 0, "1 of 11 — about 1 min left"},  // 60 s
        {{6000}, 1, 12, 11, 0, "1 of 12 — about 2 min left"},  // 66 s
        {{6000, 8000}, 2, 5, 3, 0, "2 of 5 — about 30 s left"},  // 21 s, in begun tens
        {{6000, 8000}, 2, 100, 98, 0, "2 of 100 — about 12 min left"},  // 98 x 7 s = 686 s
        {{6000, 8000}, 2, 100, 3, 0, "2 of 100 — about 30 s left"},     // only the missing ones
        {{6000}, 1, 11, 6, 0, "1 of 11 — about 40 s left"},  // 36 s
        {{6000}, 1, 11, 5, 0, "1 of 11 — about 30 s left"},  // 30 s
        {{1}, 1, 2, 1, 0, "1 of 2 — about 10 s left"},
        {{0}, 1, 2, 1, 0, "1 of 2 — about 10 s left"},
        {{6000}, 5, 5, 0, 0, "5 of 5"},
        {{}, 16, 30, 14, 14, "16 of 30 — 14 failed"},
        {{6000}, 16, 30, 15, 14, "16 of 30 — 14 failed — about 2 min left"},  // 90 s
        {{6000}, 30, 30, 0, 1, "30 of 30 — 1 failed"},
    };
    for (const Case& c : cases) {
        sg::download::TimeLeft left;
        for (std::int64_t ms : c.fetchedMs) left.AddFetched(ms);
        EXPECT_EQ(left.Text(c.done, c.last, c.itemsLeft, c.failed), c.text);
    }
}

} // namespace
