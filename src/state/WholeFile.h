#pragma once
#include <optional>
#include <string>

namespace sg {

// The whole content of the file at `path`; nullopt when it cannot be opened
// or read. Callers say what the file was for.
std::optional<std::string> ReadWholeFile(const std::string& path);

} // namespace sg
