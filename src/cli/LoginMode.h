#pragma once
#include <istream>
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --login CENTRE USER: stores USER and the password read from `in` (one line,
// without its line end) for CENTRE, as the login dialog's Save does. The
// password is never echoed. Returns the exit code.
int RunLoginMode(const CliArguments& args, std::istream& in, std::ostream& err);

} // namespace sg::cli
