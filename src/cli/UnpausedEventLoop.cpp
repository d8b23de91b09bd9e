#include "cli/UnpausedEventLoop.h"

#include <ctime>

namespace sg::cli {

std::int64_t UnpausedEventLoop::NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace sg::cli
