#pragma once
// The real event pump, pause and clock. Pump() and Pause() throw
// sg::RunEnded once a stop was requested (the main window closed, or Cancel).
// A pause lets the window paint and handle its events while it lasts.
#include "state/EventLoop.h"
#include "state/StopRequest.h"

class QEventLoop;

namespace sg::ui {

class QtEventLoop : public sg::EventLoop {
public:
    QtEventLoop();
    QtEventLoop(const QtEventLoop&) = delete;
    QtEventLoop& operator=(const QtEventLoop&) = delete;

    void Pump() override;
    void AwaitEvents() override;
    void Pause(int milliseconds) override;
    void ThrowIfStopped() override { stop_.ThrowIfRequested(); }
    std::int64_t NowSeconds() override;

    // Where the main window asks for a stop; a pause in progress ends at once,
    // and every later pump and pause ends the operation under way.
    sg::StopRequest& Stop() { return stop_; }
    const sg::StopRequest& Stop() const { return stop_; }

private:
    sg::StopRequest stop_;
    QEventLoop* waiting_ = nullptr;  // the pause in progress
};

} // namespace sg::ui
