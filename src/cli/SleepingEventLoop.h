#pragma once
// The pause and clock of the console modes that need no event pump.
#include "state/EventLoop.h"

namespace sg::cli {

class SleepingEventLoop : public sg::EventLoop {
public:
    void Pump() override {}
    void Pause(int milliseconds) override;
    std::int64_t NowSeconds() override;
};

} // namespace sg::cli
