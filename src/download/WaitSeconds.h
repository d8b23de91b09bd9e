#pragma once
#include <cstdint>
#include <functional>

namespace sg {
class EventLoop;
} // namespace sg

namespace sg::download {
// Returns once `seconds` whole seconds have passed, pumping window events throughout.
void WaitSeconds(EventLoop& loop, std::int16_t seconds);

// Told the whole seconds left: at the start, at each change, and 0 at the end.
using Countdown = std::function<void(int secondsLeft)>;

// The same wait, telling `countdown` how long it still lasts.
void WaitSeconds(EventLoop& loop, std::int16_t seconds, const Countdown& countdown);

// A wait to the millisecond (a STAC run's pace and its waits after a busy
// answer): at least `milliseconds`, though the loop's clock has whole seconds
// only, as pauses of at most a second, each followed by a pump, so that a stop
// or an interrupt is not kept waiting. `countdown` (may be empty) is told the
// whole seconds left at each step, and 0 at the end.
void WaitMilliseconds(EventLoop& loop, std::int64_t milliseconds, const Countdown& countdown);

} // namespace sg::download
