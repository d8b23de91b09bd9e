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

} // namespace sg::download
