/*
 * Drives WaitSeconds with a fake event loop whose clock moves only when it is pumped, so no real
 * time passes. By default one pump is one second; some tests stop that and move the clock from
 * onPump, to tell pumps and seconds apart. The tests count pumps, watch the countdown and check
 * how a wait ends early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "download/WaitSeconds.h"
#include "state/StepError.h"
#include "support/FakeEventLoop.h"
#include "support/RunEndedBy.h"

namespace {

TEST(WaitSeconds, PumpsUntilTheSecondsHavePassed) {
    for (int seconds : {1, 15}) {
        sg::test::FakeEventLoop loop;
        const auto start = loop.now;
        sg::download::WaitSeconds(loop, static_cast<std::int16_t>(seconds));
        EXPECT_EQ(loop.now - start, seconds);
        EXPECT_EQ(loop.pumps, seconds);
        EXPECT_EQ(loop.awaits, seconds) << "every pump of a wait sleeps until the next event";
        EXPECT_TRUE(loop.pauses.empty());
    }
}

TEST(WaitSeconds, ZeroSecondsReturnsWithoutPumping) {
    sg::test::FakeEventLoop loop;
    sg::download::WaitSeconds(loop, 0);
    EXPECT_EQ(loop.pumps, 0);
}

TEST(WaitSeconds, KeepsPumpingWhileTheClockStands) {
    // The clock moves one second every fourth pump: the wait pumps on meanwhile.
    sg::test::FakeEventLoop loop;
    loop.secondsPerPump = 0;
    loop.onPump = [&] {
        // The current pump is already counted when this runs, so the clock moves at pumps 4 and 8
        // and the two seconds take 8 pumps.
        if (loop.pumps % 4 == 0) ++loop.now;
    };
    sg::download::WaitSeconds(loop, 2);
    EXPECT_EQ(loop.pumps, 8);
}

TEST(WaitSeconds, LetsAClickRunDuringTheWait) {
    sg::test::FakeEventLoop loop;
    int clicks = 0;
    loop.onPump = [&] { ++clicks; };
    sg::download::WaitSeconds(loop, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(WaitSeconds, StopsWhenTheWindowHasGone) {
    sg::test::FakeEventLoop loop;
    loop.stopAfterPumps = 3;
    // The wait would need 15 pumps; it has to end by throwing at the third, not by returning as if
    // the time had passed.
    EXPECT_EQ(sg::test::EndingThrownBy([&] { sg::download::WaitSeconds(loop, 15); }), sg::RunEnding::Interrupted);
    EXPECT_EQ(loop.pumps, 3);
}

TEST(WaitSeconds, CountsDownEachWholeSecondLeftThenZero) {
    sg::test::FakeEventLoop loop;
    loop.secondsPerPump = 0;  // two pumps per second: each second is told once
    loop.onPump = [&] {
        if (loop.pumps % 2 == 0) ++loop.now;
    };
    std::vector<int> told;
    sg::download::WaitSeconds(loop, 3, [&](int left) { told.push_back(left); });
    // The full 3 is told before the clock first moves, and the closing 0 lets a display clear its
    // countdown.
    EXPECT_EQ(told, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(loop.pumps, 6);
}

} // namespace
