/*
 * Gives the loop real clock time although its pauses return at once.
 */
#include "cli/UnpausedEventLoop.h"

#include <ctime>

namespace sg::cli {

std::int64_t UnpausedEventLoop::NowSeconds() { return sg::ClockSeconds(); }

} // namespace sg::cli
