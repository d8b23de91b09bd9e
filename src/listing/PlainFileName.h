#pragma once
#include <string_view>

namespace sg::listing {
// True when `name` can be joined to the working folder as a file of its own:
// not empty, not "." or "..", no path separator and no NUL byte.
bool IsPlainFileName(std::string_view name);

} // namespace sg::listing
