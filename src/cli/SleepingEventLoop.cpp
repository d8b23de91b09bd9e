/*
 * Sleeps the thread for a pause, returning at once for zero or less, and reads the system clock.
 */
#include "cli/SleepingEventLoop.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace sg::cli {

void SleepingEventLoop::Pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t SleepingEventLoop::NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace sg::cli
