#pragma once
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --export-csv OUT FOLDER: the scene list of FOLDER, read as --list reads it
// but leaving the stored settings alone, with every present image decoded, as
// CSV into OUT. A summary goes to `err`. Returns the exit code; failing steps
// throw StepError.
int RunExportCsvMode(const CliArguments& args, std::ostream& err);

} // namespace sg::cli
