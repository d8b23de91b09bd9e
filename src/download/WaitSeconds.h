#pragma once
#include <cstdint>

namespace sg {
class EventLoop;

// Returns once `seconds` whole seconds have passed, pumping window events throughout.
void WaitSeconds(EventLoop& loop, std::int16_t seconds);

} // namespace sg
