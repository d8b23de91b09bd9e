#pragma once
// A clock that moves only when the code under test pauses or pumps, so waits
// of many seconds run instantly and can be measured.
#include <functional>
#include <vector>

#include "state/EventLoop.h"
#include "state/StopRequest.h"

namespace sg::test {

class FakeEventLoop : public sg::EventLoop {
public:
    void Pump() override {
        ++pumps;
        now += secondsPerPump;
        if (onPump) onPump();
        if (stopAfterPumps > 0 && pumps >= stopAfterPumps) stop.Request(sg::RunEnding::Interrupted);
        stop.ThrowIfRequested();
    }
    // A sleep until the next event is one pump here (one second passes).
    void AwaitEvents() override {
        ++awaits;
        Pump();
    }
    void Pause(int milliseconds) override {
        pauses.push_back(milliseconds);
        pausedMs += milliseconds;
        if (onPause) onPause(milliseconds);
        stop.ThrowIfRequested();
    }
    void ThrowIfStopped() override { stop.ThrowIfRequested(); }
    std::int64_t NowSeconds() override { return now; }
    // With `fakeWall`, the time of day moves with the clock and the pauses only.
    std::int64_t WallMilliseconds() override {
        return fakeWall ? now * 1000 + pausedMs : sg::EventLoop::WallMilliseconds();
    }

    std::int64_t now = 1000;
    std::int64_t secondsPerPump = 1;  // every pump lets one second pass
    long pumps = 0;
    long awaits = 0;                  // the pumps that were sleeps until the next event
    long stopAfterPumps = 0;          // >0: the window goes at that pump (Interrupted)
    sg::StopRequest stop;             // as the window's loop: once asked, every pump throws RunEnded
    long pausedMs = 0;
    bool fakeWall = false;
    std::vector<int> pauses;
    std::function<void()> onPump;     // runs inside every pump (a click during a wait)
    std::function<void(int)> onPause; // runs inside every pause, with its length
};

} // namespace sg::test
