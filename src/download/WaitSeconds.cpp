#include "download/WaitSeconds.h"

#include <algorithm>

#include "state/EventLoop.h"

namespace sg::download {
void WaitSeconds(EventLoop& loop, std::int16_t seconds) { WaitSeconds(loop, seconds, Countdown()); }

void WaitSeconds(EventLoop& loop, std::int16_t seconds, const Countdown& countdown) {
    const std::int64_t start = loop.NowSeconds();
    std::int64_t told = -1;
    for (;;) {
        const std::int64_t elapsed = loop.NowSeconds() - start;
        if (elapsed >= seconds) break;
        const std::int64_t left = seconds - elapsed;
        if (countdown && left != told) {
            countdown(static_cast<int>(left));
            told = left;
        }
        // Sleeps until the next event or the next second. RunEnded passes
        // through: nothing runs after a stop or after the window went.
        loop.AwaitEvents();
    }
    if (countdown) countdown(0);
}

void WaitMilliseconds(EventLoop& loop, std::int64_t milliseconds, const Countdown& countdown) {
    for (std::int64_t left = milliseconds; left > 0;) {
        if (countdown) countdown(static_cast<int>((left + 999) / 1000));
        const int step = static_cast<int>(std::min<std::int64_t>(left, 1000));
        loop.Pause(step);
        loop.Pump();
        left -= step;
    }
    if (countdown) countdown(0);
}

} // namespace sg::download
