#pragma once
#include <ostream>

namespace sg::cli {
struct CliArguments;

// The full run: the intake of the folder, then the batch with the browser of
// the chosen engine (the embedded browser, or the URL fetcher standing in for
// it) and the URL fetcher. SIGINT and SIGTERM act as Cancel. Progress goes
// to `err`; the items left without their image and the summary to `out`.
// Returns the exit code: 0 every image of the range present, 5 through the
// range with images missing, 3 sign-in needed, 1 other failure.
int RunBatchMode(const CliArguments& args, int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace sg::cli
