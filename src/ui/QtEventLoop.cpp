/*
 * Keeps the program responsive during long work: Pump() handles the waiting Qt events first, then
 * tests the stop flag, so a stop requested by one of them takes effect at once.
 */
#include "ui/QtEventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <ctime>
#include <thread>

#include "state/StepError.h"

namespace sg::ui {

void QtEventLoop::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (stopRequested_) throw sg::RunStopped{};
}

void QtEventLoop::Pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t QtEventLoop::NowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace sg::ui
