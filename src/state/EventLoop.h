#pragma once
// The window's event pump, the blocking pause and the clock of whole seconds.
#include <chrono>
#include <cstdint>

namespace sg {

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Processes the window events pending now, then returns. Throws RunEnded
    // once a stop was asked for (the main window has gone, the console was
    // interrupted), so that no further step runs.
    virtual void Pump() = 0;
    // Processes the events pending now; when there are none, sleeps until the
    // next one arrives or until the second of NowSeconds() ticks over,
    // whichever comes first. For waits and polls, which then use no processor
    // while nothing happens. Throws RunEnded as Pump() does. A loop that has
    // no events to wait for only pumps.
    virtual void AwaitEvents() { Pump(); }
    // Lasts `milliseconds`; no step of the operation runs meanwhile. The
    // desktop program's window goes on painting and handling its events (the
    // same handlers as during a wait); throws RunEnded as Pump() does.
    virtual void Pause(int milliseconds) = 0;
    // Throws RunEnded as Pump() does once a stop was asked for, without
    // processing any event: for the end of a step that a stop may have cut
    // short (a signal interrupts the call under way, which then fails).
    virtual void ThrowIfStopped() {}
    // The current time in whole seconds.
    virtual std::int64_t NowSeconds() = 0;
    // The time of day in milliseconds since 1970, for records of when things
    // happened and how long they took; never for pacing.
    virtual std::int64_t WallMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// The time of day in whole seconds: NowSeconds() of the programs. Read from
// the same clock as MillisecondsToNextSecond(), so that a sleep until the
// next second ends with the new second read (time() reads a coarser clock,
// which may still show the old second a few milliseconds after it ended).
inline std::int64_t ClockSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The milliseconds from now until just after the next whole second of
// ClockSeconds(): how long AwaitEvents() may sleep when no event comes.
inline int MillisecondsToNextSecond() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<int>(1000 - now % 1000) + 1;
}

} // namespace sg
