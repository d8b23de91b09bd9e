#pragma once
#include <optional>
#include <string>

namespace sg {

// The whole content of the plain file at `path`; nullopt when it cannot be
// opened or read, or when a pipe, a device or a socket stands there (never
// waited for). Callers say what the file was for.
std::optional<std::string> ReadWholeFile(const std::string& path);

} // namespace sg
