#pragma once
// The event loop of the console modes that run no batch (--list): no window,
// so no events to pump, and no pause, since the pauses of the listing steps
// only give a person watching the window time to read its status text.
#include "state/EventLoop.h"

namespace sg::cli {

class UnpausedEventLoop : public sg::EventLoop {
public:
    void Pump() override {}
    void Pause(int) override {}
    std::int64_t NowSeconds() override;
};

} // namespace sg::cli
