#pragma once
#include <string>

namespace sg {

// The folder with a "/" at its end, the form every working folder is kept in.
std::string WithSeparator(std::string folder);

} // namespace sg
