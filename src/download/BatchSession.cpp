/*
 * Carries one run from the folder's lock to its outcome. The lock step decides whether anything
 * happens at all; after it the caller's run control is renewed and filled from the request, and
 * the listing kind picks the STAC or the gateway batch. Both batches share the same ports and
 * report through that one control, and their outcome goes back unchanged.
 */
#include "download/BatchSession.h"

#include <optional>

#include "download/BatchContext.h"
#include "download/BatchDriver.h"
#include "download/CancelSteps.h"
#include "download/RunControl.h"
#include "download/StacBatch.h"
#include "state/Dialogs.h"
#include "state/DownloadState.h"
#include "state/FolderLock.h"
#include "state/RunEnding.h"
#include "state/StepError.h"

namespace sg::download {
namespace {

// One run per working folder: one that another run holds is left alone.
bool LockFolder(const RunRequest& request, Dialogs& dialogs, std::optional<FolderLock>& lock) {
    // True means "go on", not "locked": "/data/" gets a lock, "/data" passes without one. The
    // empty test must precede back(), which is undefined on an empty string.
    if (request.folderLocked || request.folder.empty() || request.folder.back() != '/') return true;
    try {
        lock.emplace(request.folder);
    } catch (const FolderInUse& e) {
        dialogs.Message(e.what(), MsgIcon::Warning);
        return false;
    } catch (const StepError& e) {
        // A lock file that no run could lock: the run does not start.
        dialogs.Message(e.what(), MsgIcon::Critical);
        return false;
    }
    return true;
}

BatchOutcome RunListingBatch(const RunRequest& request, SessionPorts& ports) {
    if (request.listing == ListingKind::Stac) {
        StacBatchContext stac{.view = ports.listing.view,
                              .progress = ports.listing.progress,
                              .runView = ports.runView,
                              .dialogs = ports.listing.dialogs,
                              .loop = ports.listing.loop,
                              .fetcher = ports.fetcher,
                              .preview = ports.preview,
                              .control = &ports.control,
                              .assetKey = request.asset,
                              .paceSeconds = request.paceSeconds};
        // Side by side only when asked for: one at a time through the fetcher otherwise.
        if (request.jobs > 1 && ports.parallel != nullptr) {
            stac.parallel = ports.parallel;
            stac.jobs = request.jobs;
        }
        return RunStacBatch(stac, request.range);
    }
    // Filled by position, so the order must follow BatchContext's members.
    BatchContext ctx{ports.listing, ports.runView, ports.browser, ports.fetcher, ports.preview, &ports.control};
    return RunBatch(ctx, request.range);
}

} // namespace

BatchOutcome RunBatchSession(const RunRequest& request, SessionPorts& ports) {
    // Declared outside the try, so the folder stays locked while the cancel steps below run.
    std::optional<FolderLock> lock;
    if (!LockFolder(request, ports.listing.dialogs, lock)) return BatchOutcome::NotStarted;
    // Assigned in place, as the caller keeps its reference; this also wipes an earlier stop
    // request, so the request's fields and runStarting must come after.
    ports.control = RunControl{};
    ports.control.onlyMissing = request.onlyMissing;
    ports.control.reportCopyPath = request.reportCopy;
    if (ports.runStarting) ports.runStarting();
    try {
        return RunListingBatch(request, ports);
    } catch (const RunEnded& end) {
        if (request.cancelStepsWhenInterrupted && !end.exitCode) {
            CancelSteps(ports.listing.files, ports.listing.state.workFolder);
        }
        throw;
    }
}

} // namespace sg::download
