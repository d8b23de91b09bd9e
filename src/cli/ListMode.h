#pragma once
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --list: the intake, the link extraction and the naming, then one report
// line per fact and one line per scene on `out`. The listing's working files
// are written; the stored settings are left unchanged. Returns the exit code;
// failing steps throw StepError.
int RunListMode(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace sg::cli
