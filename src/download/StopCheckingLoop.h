#pragma once
// The event loop of a run, which ends the run once its caller asked for a
// stop: after every pump and every pause, so that no further step (and no
// further request to the gateway) follows the one under way. The inner loop
// looks at its own requests (the window gone, an interrupt) first.
#include "download/RunControl.h"
#include "state/EventLoop.h"

namespace sg::download {
class StopCheckingLoop : public EventLoop {
public:
    StopCheckingLoop(EventLoop& inner, const RunControl& control) : inner_(inner), control_(control) {}

    void Pump() override {
        inner_.Pump();
        Check();
    }
    void AwaitEvents() override {
        inner_.AwaitEvents();
        Check();
    }
    void Pause(int milliseconds) override {
        inner_.Pause(milliseconds);
        Check();
    }
    void ThrowIfStopped() override {
        inner_.ThrowIfStopped();
        Check();
    }
    std::int64_t NowSeconds() override { return inner_.NowSeconds(); }
    std::int64_t WallMilliseconds() override { return inner_.WallMilliseconds(); }

    // Throws RunEnded with the ending the caller asked for.
    void Check() const { control_.stop.ThrowIfRequested(); }

private:
    EventLoop& inner_;
    const RunControl& control_;
};

} // namespace sg::download
