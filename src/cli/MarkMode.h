#pragma once
// scenegrab-batch --mark N=keep|reject|clear[,M=...] FOLDER: the marks of the
// Scenes window, for scripts, saved the same way.
#include <ostream>

#include "cli/CliArguments.h"

namespace sg::cli {

// Prints "index<TAB>image<TAB>keep|reject|clear" per scene marked. An index
// outside the listing is a StepError (exit 1); nothing is saved then.
int RunMarkMode(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace sg::cli
