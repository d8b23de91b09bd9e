// The Stop button: a run asked to stop ends after its current step, asks the
// gateway nothing more, and ends as Stopped (the program stays).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BatchRig.h"
#include "download/BatchDriver.h"
#include "download/RunControl.h"

namespace {

using sgtest::BatchRig;
using sgtest::DateCell;
using sgtest::NameOf;
using sgtest::Trace;

const std::string FULL = "USGS Landsat Project - Landsat 7 Home page";
const std::string PRODUCT = "EOS Data Gateway: Browse Product";
const std::string COMPLETED = "EOS Data Gateway: Browse Completed";

bool AsksTheGateway(const std::string& event) {
    return event.rfind("nav:", 0) == 0 || event.rfind("fetch-", 0) == 0;
}

struct StopRig : BatchRig {
    StopRig() { ctx.control = &control; }
    // Asks for the stop now and remembers where the trace stood.
    void Stop() {
        if (control.stopRequested) return;
        control.RequestStop();
        mark = trace.size();
    }
    sg::RunControl control;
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
    sgtest::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.dir.write("first.txt", "old page");
    rig.browser.titles.assign({"loading", "loading", "loading"});
    rig.loop.onPump = [&] {
        if (rig.loop.pumps == 2) rig.Stop();
    };

    EXPECT_EQ(sg::RunBatch(rig.ctx), sg::BatchOutcome::Stopped);

    rig.ExpectEndedRightAfterTheRequest(1);
    EXPECT_TRUE(rig.window.messages.empty());  // no final message: not everything was fetched
    EXPECT_FALSE(rig.dir.exists("first.txt"));
    EXPECT_FALSE(rig.dir.exists("lastfile"));
    EXPECT_EQ(rig.state.CurrentIndex, 1);
}

TEST(RunStop, DuringAFifteenSecondWaitTheWaitEndsAtOnce) {
    StopRig rig;
    sgtest::WriteListing(rig, {DateCell(1)});
    rig.browser.titles.assign({FULL, COMPLETED, COMPLETED});
    int waitPumps = 0;
    rig.loop.onPump = [&] {
        if (!rig.window.waitTexts.empty() && rig.window.waitTexts.back().find("in 15 s") != std::string::npos &&
            ++waitPumps == 3) {
            rig.Stop();
        }
    };

    EXPECT_EQ(sg::RunBatch(rig.ctx), sg::BatchOutcome::Stopped);

    rig.ExpectEndedRightAfterTheRequest(1);
}

TEST(RunStop, AfterThePageWasFetchedTheImageIsNotAskedFor) {
    StopRig rig;
    sgtest::WriteListing(rig, {DateCell(1)});
    rig.browser.titles.assign({FULL, PRODUCT});
    rig.loop.onPause = [&](int ms) {
        // "BROWSE product page received"
        if (ms == 1500 && rig.Traced("fetch-text:" + sgtest::PageUrl(1))) rig.Stop();
    };

    EXPECT_EQ(sg::RunBatch(rig.ctx), sg::BatchOutcome::Stopped);

    EXPECT_FALSE(rig.Traced("fetch-image:" + sgtest::ImageLinkOf(1)));
    EXPECT_TRUE(rig.Traced("fetch-text:" + sgtest::PageUrl(1)));
    EXPECT_FALSE(rig.dir.exists(NameOf(1)));
    EXPECT_FALSE(rig.dir.exists("first.txt"));
    EXPECT_FALSE(rig.dir.exists("first2.txt"));
    EXPECT_EQ(rig.window.status[2], "Stopped at item 1");
}

TEST(RunStop, DuringTheLinkExtractionNoItemBegins) {
    StopRig rig;
    sgtest::WriteListing(rig, {DateCell(1)});
    rig.loop.onPause = [&](int) { rig.Stop(); };  // the pause after "URLs Collected: "
    EXPECT_EQ(sg::RunBatch(rig.ctx), sg::BatchOutcome::Stopped);
    EXPECT_EQ(rig.window.status[2], "Stopped before the first item");
    EXPECT_FALSE(rig.Traced("busy"));
}

} // namespace
