#include "ui/main/QtEventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <ctime>

namespace sg::ui {

QtEventLoop::QtEventLoop() {
    // A pause in progress ends at once; nothing of the operation runs after it.
    stop_.SetWake([this] {
        if (waiting_) waiting_->quit();
    });
}

void QtEventLoop::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    stop_.ThrowIfRequested();
}

void QtEventLoop::AwaitEvents() {
    stop_.ThrowIfRequested();
    // The timer's own event ends the sleep at the next second at the latest;
    // any other event (the browser's title and load signals, a click) sooner.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(sg::MillisecondsToNextSecond());
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stop_.ThrowIfRequested();
}

void QtEventLoop::Pause(int milliseconds) {
    if (milliseconds <= 0) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);

    // The window goes on painting and handling its events, but the pause lasts
    // exactly as long as asked: the timer is set again for whatever is left.
    QEventLoop waiting;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &waiting, &QEventLoop::quit);
    QEventLoop* const outer = waiting_;
    waiting_ = &waiting;
    struct Restore {
        QEventLoop*& slot;
        QEventLoop* value;
        ~Restore() { slot = value; }
    } restore{waiting_, outer};
    for (;;) {
        stop_.ThrowIfRequested();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return;
        timer.start(static_cast<int>(left.count()));
        waiting.exec();
    }
}

std::int64_t QtEventLoop::NowSeconds() {
    return sg::ClockSeconds();
}

} // namespace sg::ui
