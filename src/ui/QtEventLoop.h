#pragma once
// The real event pump, pause and clock. Pump() throws sg::RunStopped once a
// stop was requested (the main window closed, or the console was interrupted).
#include "state/EventLoop.h"

namespace sg::ui {

class QtEventLoop : public sg::EventLoop {
public:
    void Pump() override;
    void Pause(int milliseconds) override;
    std::int64_t NowSeconds() override;

    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }

private:
    bool stopRequested_ = false;
};

} // namespace sg::ui
