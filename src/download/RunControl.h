#pragma once
// What the caller of a batch run can ask of it, and where the run leaves its
// ledger. The caller owns it for as long as the run goes; the run only reads
// the requests and fills in the ledger.
#include <string>

#include "download/RunLedger.h"
#include "state/StopRequest.h"

namespace sg::download {
struct RunControl {
    // Stop: the running batch ends after its current step, with no further
    // request to the gateway, as `stopped` (Request(RunEnding::Stopped)). The
    // run looks at it after every event pump and before every item.
    StopRequest stop;

    // Only the items of the range whose image is absent or empty, in index
    // order; "lastfile" is then never moved backwards.
    bool onlyMissing = false;

    // A second place for the report besides the working folder's (empty: none).
    std::string reportCopyPath;

    // Filled in by the run.
    RunLedger ledger;
    std::string reportError;  // why the report could not be written (empty: it was)
};

} // namespace sg::download
