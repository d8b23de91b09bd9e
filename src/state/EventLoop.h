#pragma once
// The window's event pump, the blocking pause and the clock of whole seconds.
#include <chrono>
#include <cstdint>

namespace sg {

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Processes the window events pending now, then returns. Throws RunStopped
    // when the main window has gone, so that no further step runs.
    virtual void Pump() = 0;
    // Lasts `milliseconds`; no step of the operation runs meanwhile. The
    // desktop program's window goes on painting and handling its events (the
    // same handlers as during a wait); throws RunStopped as Pump() does.
    virtual void Pause(int milliseconds) = 0;
    // The current time in whole seconds.
    virtual std::int64_t NowSeconds() = 0;
    // The time of day in milliseconds since 1970, for records of when things
    // happened and how long they took; never for pacing.
    virtual std::int64_t WallMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

} // namespace sg
