#pragma once
// The event loop of a run, which ends the run once its caller asked for a
// stop: after every pump and every pause, so that no further step (and no
// further request to the gateway) follows the one under way.
#include "download/RunControl.h"
#include "state/EventLoop.h"

namespace sg {

// Thrown when the run is to stop at its caller's request; not a failure, so
// no step catches it.
struct StopAsked {
    // The item under way was finished first: its image saved (or found
    // present) and the resume index moved on; only its closing wait was cut.
    bool itemFinished = false;
};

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
    std::int64_t NowSeconds() override { return inner_.NowSeconds(); }
    std::int64_t WallMilliseconds() override { return inner_.WallMilliseconds(); }

    void Check() const {
        if (control_.stopRequested) throw StopAsked{};
    }

private:
    EventLoop& inner_;
    const RunControl& control_;
};

} // namespace sg
