#pragma once
// One Begin for the window and the console alike: the folder's lock, the
// batch of the folder's listing (a gateway listing or STAC items), and the
// cancel steps of a run that was interrupted. What the outcome means to the
// user (a report window, an exit code) stays with the caller.
#include <functional>
#include <string>

#include "download/BatchOutcome.h"
#include "download/StacBatch.h"
#include "listing/ListingContext.h"
#include "listing/RangeBound.h"

namespace sg::download {
class Browser;
class UrlFetcher;
class ParallelFetcher;
class PreviewWindowPort;
class RunView;
struct RunControl;

// Which batch a folder gets.
enum class ListingKind { Gateway, Stac };

// What the run is asked to do, as the window or the console took it from its
// boxes or options.
struct RunRequest {
    std::string folder;  // the working folder as its box shows it (locked when it ends with '/')
    ListingKind listing = ListingKind::Gateway;
    listing::RangeBounds range;             // From and To, as given; each batch takes them by its own rule
    bool onlyMissing = false;               // only the items without their image
    std::string asset;                      // STAC: the browse image's asset (empty: the usual choice)
    double paceSeconds = kDefaultPaceSeconds;  // STAC: between two requests of one lane
    int jobs = 1;                           // STAC: transfers side by side (with a parallel fetcher)
    std::string reportCopy;                 // a second place for the report (empty: none)
    // The caller holds the folder's lock already (the console locks it before
    // its intake): the session takes none.
    bool folderLocked = false;
    // An interrupted run (RunEnding::Interrupted, and any other ending from
    // outside but the program's own end) gets the cancel steps: the two file
    // channels closed, the page files deleted. The window's Cancel does its
    // own, and a closed window leaves the folder as it was.
    bool cancelStepsWhenInterrupted = false;
};

// Where the run shows itself, and what it works with.
struct SessionPorts {
    listing::ListingContext listing;
    RunView& runView;
    Browser& browser;
    UrlFetcher& fetcher;
    PreviewWindowPort& preview;
    // The caller's requests to the run (Stop) and the run's ledger; the
    // session makes it new once the folder is locked.
    RunControl& control;
    // STAC with more than one job: the transfers side by side (none: one at a time).
    ParallelFetcher* parallel = nullptr;
    // Told once the folder is locked and the control is new, right before the run.
    std::function<void()> runStarting{};
};

// Locks the folder (unless the caller holds it), runs the batch of the
// request's listing and gives back how it ended. A folder another run holds,
// or a lock file no run could lock, is told in a message and gives NotStarted;
// nothing else is done then. RunEnded passes on (after the cancel steps, when
// asked for), as from RunBatch.
BatchOutcome RunBatchSession(const RunRequest& request, SessionPorts& ports);

} // namespace sg::download
