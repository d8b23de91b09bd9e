// The Stop button: a run asked to stop ends after its current step, asks the
// gateway nothing more, and ends as Stopped (the program stays).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "FakeBatchRig.h"
#include "download/BatchDriver.h"
#include "download/RunControl.h"

namespace {

using sg::test::FakeBatchRig;
using sg::test::DateCell;
using sg::test::NameOf;
using sg::test::StraightTitles;
using sg::test::Trace;

const std::string FULL = "USGS Landsat Project - Landsat 7 Home page";
const std::string PRODUCT = "EOS Data Gateway: Browse Product";
const std::string COMPLETED = "EOS Data Gateway: Browse Completed";

bool AsksTheGateway(const std::string& event) {
    return event.rfind("nav:", 0) == 0 || event.rfind("fetch-", 0) == 0;
}

struct StopRig : FakeBatchRig {
    StopRig() { ctx.control = &control; }
    // Asks for the stop now and remembers where the trace stood.
    void Stop() {
        if (control.stop.Requested()) return;
        control.stop.Request(sg::RunEnding::Stopped);
        mark = trace.size();
    }
    sg::download::RunControl control;
    std::size_t mark = 0;

    // Since the request: no page load, no fetch, no further pump; the run
    // ended at item `index` with the warning mark hidden.
    void ExpectEndedRightAfterTheRequest(int index) const {
        const Trace after(trace.begin() + static_cast<long>(mark), trace.end());
        EXPECT_TRUE(std::none_of(after.begin(), after.end(), AsksTheGateway));
        EXPECT_EQ(std::count(after.begin(), after.end(), "pump"), 0);
        EXPECT_EQ(window.status.at(2), "Stopped at item " + std::to_string(index));
        EXPECT_FALSE(window.warningVisible);
    }
};

TEST(RunStop, DuringAPollTheRunEndsAtThatPumpWithoutAnotherRequest) {
    StopRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.dir.write("first.txt", "old page");
    rig.browser.titles.assign({"loading", "loading", "loading"});
    rig.loop.onPump = [&] {
        if (rig.loop.pumps == 2) rig.Stop();
    };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Stopped);

    rig.ExpectEndedRightAfterTheRequest(1);
    EXPECT_EQ(rig.window.progressTexts.back(), "");  // no item got through
    EXPECT_TRUE(rig.window.messages.empty());  // no final message: not everything was fetched
    EXPECT_FALSE(rig.dir.exists("first.txt"));
    EXPECT_FALSE(rig.dir.exists("lastfile"));
    EXPECT_EQ(rig.state.currentIndex, 1);
}

TEST(RunStop, DuringAFifteenSecondWaitTheWaitEndsAtOnce) {
    StopRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.browser.titles.assign({FULL, COMPLETED, COMPLETED});
    int waitPumps = 0;
    rig.loop.onPump = [&] {
        if (!rig.window.waitTexts.empty() && rig.window.waitTexts.back().find("in 15 s") != std::string::npos &&
            ++waitPumps == 3) {
            rig.Stop();
        }
    };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Stopped);

    rig.ExpectEndedRightAfterTheRequest(1);
}

TEST(RunStop, AfterThePageWasFetchedTheImageIsNotAskedFor) {
    StopRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.browser.titles.assign({FULL, PRODUCT});
    rig.loop.onPause = [&](int ms) {
        // "BROWSE product page received"
        if (ms == 1500 && rig.Traced("fetch-text:" + sg::test::PageUrl(1))) rig.Stop();
    };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Stopped);

    EXPECT_FALSE(rig.Traced("fetch-image:" + sg::test::ImageLinkOf(1)));
    EXPECT_TRUE(rig.Traced("fetch-text:" + sg::test::PageUrl(1)));
    EXPECT_FALSE(rig.dir.exists(NameOf(1)));
    EXPECT_FALSE(rig.dir.exists("first.txt"));
    EXPECT_FALSE(rig.dir.exists("first2.txt"));
    EXPECT_EQ(rig.window.status[2], "Stopped at item 1");
}

// A Stop in the one-second wait that closes an item: the item is done (its
// image is in the folder), so it counts and the resume index moves past it.
struct ClosingWaitCase {
    const char* name;
    bool imageThereBefore;  // the item is skipped as present instead of fetched
    const char* outcome;
};
void PrintTo(const ClosingWaitCase& c, std::ostream* os) { *os << c.name; }

class RunStopInTheClosingWait : public ::testing::TestWithParam<ClosingWaitCase> {};

TEST_P(RunStopInTheClosingWait, TheItemCountsAndTheResumeIndexMovesPastIt) {
    const ClosingWaitCase& c = GetParam();
    StopRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    if (c.imageThereBefore) rig.dir.write(NameOf(1), "here");
    StraightTitles(rig, 2);
    // The first pump after item 1 showed in the progress bar is one of the closing wait.
    rig.loop.onPump = [&] {
        if (rig.window.progressValue == 1) rig.Stop();
    };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Stopped);

    ASSERT_NE(rig.mark, 0u) << "the stop was never asked for";
    const Trace after(rig.trace.begin() + static_cast<long>(rig.mark), rig.trace.end());
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), AsksTheGateway));
    EXPECT_EQ(std::count(after.begin(), after.end(), "pump"), 0);
    EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
    EXPECT_EQ(rig.window.status.at(2), "Stopped after item 1");
    EXPECT_EQ(rig.window.progressTexts.back(), "1 of 2");
    ASSERT_EQ(rig.control.ledger.items.size(), 1u);
    EXPECT_EQ(sg::download::OutcomeWord(rig.control.ledger.items[0].outcome), std::string(c.outcome));
    EXPECT_EQ(rig.control.ledger.missingInRange, std::vector<int>{2});
    EXPECT_FALSE(rig.dir.exists("first.txt"));
}

INSTANTIATE_TEST_SUITE_P(Items, RunStopInTheClosingWait,
                         ::testing::Values(ClosingWaitCase{"Fetched", false, "fetched"},
                                           ClosingWaitCase{"Present", true, "present"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RunStop, TheProgressBarKeepsHowFarTheRunGotWithoutTheTimeLeft) {
    StopRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3)});
    StraightTitles(rig, 1);
    rig.browser.titles.push_back("loading");
    // Stop while item 2 is polled, once item 1's text told the time left.
    rig.loop.onPump = [&] {
        if (rig.Traced("status3:2")) rig.Stop();
    };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Stopped);

    ASSERT_GE(rig.window.progressTexts.size(), 2u);
    EXPECT_EQ(rig.window.progressTexts[rig.window.progressTexts.size() - 2], "2 of 3 — about 10 s left");  // item 2 told from its start
    EXPECT_EQ(rig.window.progressTexts.back(), "1 of 3");
    EXPECT_EQ(rig.window.status.at(2), "Stopped at item 2");
}

TEST(RunStop, DuringTheLinkExtractionNoItemBegins) {
    StopRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.loop.onPause = [&](int) { rig.Stop(); };  // the pause after "URLs Collected: "
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Stopped);
    EXPECT_EQ(rig.window.status[2], "Stopped before the first item");
    EXPECT_FALSE(rig.Traced("busy"));
}

// A stop that comes while the last item is failing (a signal makes the call
// under way fail): the run ends as asked, never as one that went through, and
// the item is not told as a failure of its own.
TEST(RunStop, WhileTheLastItemIsFailingTheRunEndsAsAsked) {
    struct Case {
        const char* what;
        sg::RunEnding ending;
    };
    for (const Case c : {Case{"Stop", sg::RunEnding::Stopped}, Case{"SIGTERM", sg::RunEnding::Interrupted}}) {
        SCOPED_TRACE(c.what);
        StopRig rig;
        sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
        StraightTitles(rig, 2);
        const std::string lastImage = sg::test::ImageLinkOf(2);
        rig.fetcher.imageFailures.insert(lastImage);
        rig.fetcher.onFetchImage = [&](const std::string& link) {
            if (link != lastImage) return;
            if (c.ending == sg::RunEnding::Stopped) rig.Stop();
            else rig.loop.stop.Request(c.ending);  // as the console's signal handler does
        };

        std::optional<sg::download::BatchOutcome> outcome;
        std::optional<sg::RunEnding> thrown;
        try {
            outcome = sg::download::RunBatch(rig.ctx, rig.Range());
        } catch (const sg::RunEnded& end) {
            thrown = end.ending;
        }

        if (c.ending == sg::RunEnding::Stopped) {
            EXPECT_EQ(outcome, sg::download::BatchOutcome::Stopped);
            EXPECT_EQ(rig.window.status.at(2), "Stopped at item 2");
        } else {
            EXPECT_EQ(thrown, sg::RunEnding::Interrupted);
        }
        EXPECT_TRUE(rig.window.messages.empty());  // no end message of a run that went through
        EXPECT_EQ(rig.control.ledger.endedBy, c.ending);
        ASSERT_EQ(rig.control.ledger.items.size(), 1u);
        EXPECT_EQ(rig.control.ledger.items[0].index, 1);
        EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
    }
}

} // namespace
