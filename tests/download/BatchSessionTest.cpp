// The batch session: the folder's lock, a control made new for each run, and
// the cancel steps of an interrupted run when asked for.
#include <gtest/gtest.h>

#include <string>

#include "FakeBatchRig.h"
#include "download/BatchSession.h"
#include "download/RunControl.h"
#include "state/FolderLock.h"
#include "state/RunEnding.h"
#include "support/RunEndedBy.h"

namespace {

using sg::test::DateCell;
using sg::test::FakeBatchRig;
using sg::test::NameOf;

struct SessionRig {
    SessionRig() {
        sg::test::WriteListing(rig, {DateCell(1)});
        request.folder = rig.dir.folder();
        request.range = rig.Range();
        ports.runStarting = [this] { ++started; };
    }
    FakeBatchRig rig;
    sg::download::RunControl control;
    sg::download::RunRequest request;
    sg::download::SessionPorts ports{rig.ctx.listing, rig.window, rig.browser, rig.fetcher, rig.preview, control};
    int started = 0;
};

TEST(BatchSession, AFolderAnotherRunHoldsIsToldAndLeftAloneUnlessTheCallerHoldsItsLock) {
    SessionRig s;
    s.rig.dir.write(NameOf(1), "image");  // present: the run asks nothing of the browser
    const sg::FolderLock other(s.rig.dir.folder());

    EXPECT_EQ(sg::download::RunBatchSession(s.request, s.ports), sg::download::BatchOutcome::NotStarted);
    EXPECT_EQ(s.started, 0);
    ASSERT_EQ(s.rig.window.messages.size(), 1u);
    EXPECT_EQ(s.rig.window.messages[0].icon, sg::MsgIcon::Warning);
    EXPECT_TRUE(s.control.ledger.started.empty());
    EXPECT_FALSE(s.rig.dir.exists("dest.txt"));

    // The console locks the folder before its intake: the session takes it as held.
    s.request.folderLocked = true;
    s.rig.window.messages.clear();
    EXPECT_EQ(sg::download::RunBatchSession(s.request, s.ports), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(s.started, 1);
    ASSERT_EQ(s.control.ledger.items.size(), 1u);
    EXPECT_EQ(s.control.ledger.items[0].outcome, sg::download::ItemOutcome::Present);
}

TEST(BatchSession, EachRunGetsANewControlWithTheRequestsOptions) {
    SessionRig s;
    s.rig.dir.write(NameOf(1), "image");
    // What the last run was asked and left: none of it counts for the next.
    s.control.stop.Request(sg::RunEnding::Stopped);
    s.control.reportError = "the last run's";
    s.request.onlyMissing = true;
    s.request.reportCopy = s.rig.dir.folder() + "copy.json";

    EXPECT_EQ(sg::download::RunBatchSession(s.request, s.ports), sg::download::BatchOutcome::Completed);
    EXPECT_TRUE(s.control.onlyMissing);
    EXPECT_EQ(s.control.reportCopyPath, s.request.reportCopy);
    EXPECT_TRUE(s.control.reportError.empty());
    EXPECT_TRUE(s.rig.dir.exists("copy.json"));
    EXPECT_EQ(s.started, 1);
}

TEST(BatchSession, AnInterruptedRunGetsTheCancelStepsOnlyWhenAskedFor) {
    for (const bool cancelSteps : {true, false}) {
        SCOPED_TRACE(cancelSteps);
        SessionRig s;
        s.rig.state.workFolder = s.rig.dir.folder();
        s.rig.dir.write("first.txt", "old");
        s.rig.dir.write("first2.txt", "old");
        sg::test::StraightTitles(s.rig, 1);
        s.rig.loop.stopAfterPumps = 1;
        s.request.cancelStepsWhenInterrupted = cancelSteps;

        EXPECT_EQ(sg::test::EndingThrownBy([&] { sg::download::RunBatchSession(s.request, s.ports); }),
                  sg::RunEnding::Interrupted);
        EXPECT_EQ(s.rig.dir.exists("first.txt"), !cancelSteps);
        EXPECT_EQ(s.rig.dir.exists("first2.txt"), !cancelSteps);
        // However it ended, the run's report is written.
        EXPECT_TRUE(s.rig.dir.exists("scenegrab-report.json"));
    }
}

} // namespace
