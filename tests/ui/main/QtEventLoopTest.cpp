// The event pump and the clock of the window program over Qt's event loop.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "support/RunEndedBy.h"
#include "ui/main/QtEventLoop.h"

namespace {

TEST(QtEventLoop, PumpRunsPendingEventsAndThrowsOnceAStopWasRequested) {
    sg::ui::QtEventLoop loop;
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    loop.Pump();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(loop.Stop().Requested());

    QTimer::singleShot(0, [&] { ++ran; });
    loop.Stop().Request(sg::RunEnding::Interrupted);
    EXPECT_EQ(sg::test::EndingThrownBy([&] { loop.Pump(); }), sg::RunEnding::Interrupted);
    EXPECT_EQ(ran, 2);  // the pending events still ran
    EXPECT_EQ(sg::test::EndingThrownBy([&] { loop.Pump(); }), sg::RunEnding::Interrupted);
}

TEST(QtEventLoop, PauseLastsItsTimeWhileEventsRunAndTheClockGivesWholeSeconds) {
    sg::ui::QtEventLoop loop;
    QElapsedTimer timer;
    std::vector<qint64> ran;  // when each event ran, from the start of the pause
    for (int at : {0, 40, 90}) QTimer::singleShot(at, [&] { ran.push_back(timer.elapsed()); });
    timer.start();
    loop.Pause(120);
    const qint64 lasted = timer.elapsed();
    EXPECT_GE(lasted, 120);
    EXPECT_LT(lasted, 120 + 60);
    ASSERT_EQ(ran.size(), 3u);  // each ran during the pause, near its own time
    EXPECT_LT(ran[0], 30);
    EXPECT_GE(ran[1], 40);
    EXPECT_LT(ran[1], 90);
    EXPECT_GE(ran[2], 90);
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_LE(std::llabs(loop.NowSeconds() - now), 1);
}

TEST(QtEventLoop, AStopRequestedDuringAPauseEndsItAtOnce) {
    sg::ui::QtEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    QTimer::singleShot(30, [&] { loop.Stop().Request(sg::RunEnding::Interrupted); });  // the main window closes
    EXPECT_EQ(sg::test::EndingThrownBy([&] { loop.Pause(2000); }), sg::RunEnding::Interrupted);
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(sg::test::EndingThrownBy([&] { loop.Pause(10); }), sg::RunEnding::Interrupted);  // and every later pause
}

TEST(QtEventLoop, AwaitEventsSleepsUntilTheNextEventOrTheNextSecond) {
    sg::ui::QtEventLoop loop;
    // An event ends the sleep when it comes.
    bool fired = false;
    QTimer::singleShot(150, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    while (!fired && calls < 100) {
        loop.AwaitEvents();
        ++calls;
    }
    EXPECT_TRUE(fired);
    EXPECT_LT(calls, 10);  // a few sleeps (one second may tick over meanwhile), not a spin
    EXPECT_GE(clock.elapsed(), 140);

    // Without events each sleep ends just after the second ticks over, which
    // the clock then reads: two seconds are a handful of calls.
    calls = 0;
    const std::int64_t start = loop.NowSeconds();
    clock.restart();
    while (loop.NowSeconds() < start + 2 && calls < 1000) {
        loop.AwaitEvents();
        ++calls;
    }
    EXPECT_EQ(loop.NowSeconds(), start + 2);
    EXPECT_LT(calls, 20);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 2100);
}

} // namespace
