#include "cli/BatchMode.h"

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"

namespace sg::cli {

int RunBatchMode(const CliArguments&, int, char**, std::ostream& err) {
    // Interim: the run needs the browser adapter of the Qt side, not built yet.
    err << "scenegrab-batch: the full run is not available in this build; use --list or --login\n";
    return kExitFailed;
}

} // namespace sg::cli
