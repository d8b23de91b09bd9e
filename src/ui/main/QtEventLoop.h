#pragma once
// The real event pump, pause and clock. Pump() and Pause() throw
// sg::RunStopped once a stop was requested (the main window closed, or the
// console was interrupted). A pause lets the window paint and handle its
// events while it lasts.
#include "state/EventLoop.h"

class QEventLoop;

namespace sg::ui {

class QtEventLoop : public sg::EventLoop {
public:
    void Pump() override;
    void AwaitEvents() override;
    void Pause(int milliseconds) override;
    std::int64_t NowSeconds() override;

    void RequestStop();
    bool StopRequested() const { return stopRequested_; }

private:
    bool stopRequested_ = false;
    QEventLoop* waiting_ = nullptr;  // the pause in progress
};

} // namespace sg::ui
