#pragma once
#include <cstdint>
#include <string>

namespace sg {

// The size of the file at `path` in bytes. Throws StepError naming the file
// when its size cannot be read (it is missing, or not to be looked at).
std::uintmax_t FileSize(const std::string& path);
// The same, but 0 when the size cannot be read: for a file known to be there
// that may have gone meanwhile.
std::uintmax_t FileSizeOrZero(const std::string& path);

} // namespace sg
