#pragma once
#include <ostream>

namespace sg::cli {
struct CliArguments;

// The full run: the intake of the folder, then the batch with the embedded
// browser and the URL fetcher. SIGINT and SIGTERM act as Cancel. Returns the
// exit code: 0 completed, 3 sign-in needed, 1 other failure.
int RunBatchMode(const CliArguments& args, int argc, char** argv, std::ostream& err);

} // namespace sg::cli
