#pragma once
// The batch on a working folder of STAC items ("stac-items.geojson"): each
// missing browse image fetched straight through the URL fetcher, one request
// at a time, paced, 429 and 503 asked again after their Retry-After; the same
// outcomes, resume index and run report as the gateway's batch.
#include <optional>
#include <string>

#include "download/BatchOutcome.h"
#include "download/RunLedger.h"
#include "listing/RangeBound.h"

namespace sg::listing {
class ListingView;
class ProgressView;
} // namespace sg::listing

namespace sg {
class Dialogs;
class EventLoop;
} // namespace sg

namespace sg::download {
class RunView;
class PreviewWindowPort;
class UrlFetcher;
class ParallelFetcher;
struct RunControl;

// The pace of a STAC run (its retry rules: state/RetryPolicy.h).
// At least this long between two requests of one lane, unless asked otherwise.
inline constexpr double kDefaultPaceSeconds = 1.0;
// "lastfile" is a hint for the next run: rewritten at most this often while
// the run goes, and at its end.
inline constexpr int kResumeRewriteMs = 1000;
// The longest a run of transfers side by side goes without looking for a stop.
inline constexpr int kStopLookMs = 100;

struct StacBatchContext {
    listing::ListingView& view;  // the working folder and the count caption
    listing::ProgressView& progress;
    RunView& runView;
    Dialogs& dialogs;
    EventLoop& loop;
    UrlFetcher& fetcher;
    PreviewWindowPort& preview;
    RunControl* control = nullptr;  // as for RunBatch
    std::string assetKey{};         // the asset of the browse image (empty: the usual choice)
    double paceSeconds = kDefaultPaceSeconds;  // at least this long between two requests (of one lane)
    // With more than one job and a parallel fetcher: up to `jobs` transfers at
    // once (at most kMostJobs), each lane of them paced; a busy answer pauses
    // every transfer to its host and halves the number to it for the rest of
    // the run. Otherwise one at a time through `fetcher`.
    ParallelFetcher* parallel = nullptr;
    int jobs = 1;
};

inline constexpr int kMostJobs = 16;

// The range of a run over `count` items from its From and To bounds, each
// taken as a whole item number: From blank or below 1 gives `resumeIndex` when
// that is an item, else 1; To blank or past the last item gives the last item.
// Throws StepError for a bound that is not a whole number.
struct StacRange {
    int from = 1;
    int to = 0;
};
StacRange StacRunRange(const listing::RangeBound& from, const listing::RangeBound& to, int resumeIndex, int count);

struct HttpAnswer;

// Why a fetched browse image is not saved: refused (beyond the limits of any
// browse image, another format than the item's image name asks for, not an
// image at all) or failed (cut short or corrupt).
struct ImageVerdict {
    ItemOutcome outcome = ItemOutcome::Failed;
    std::string reason;
};
// Checks the answer's bytes for the format its image name asks for (".png":
// PNG, else JPEG); the bytes decide, whatever the Content-Type says, which the
// reason names where there is one. `shown` is the address as messages give it.
// nullopt: a whole image of that format.
std::optional<ImageVerdict> CheckBrowseImage(const std::string& imageName, const HttpAnswer& answer,
                                             const std::string& shown);

// The index in the folder's "lastfile"; 0 when there is none or it is unreadable.
int StacResumeIndex(const std::string& folder);

// Begin on a STAC folder over `range` (as asked for at Begin). Returns as RunBatch does (SignInRequired never);
// throws RunEnded when the window went away or the console was interrupted.
BatchOutcome RunStacBatch(StacBatchContext& ctx, const listing::RangeBounds& range);

} // namespace sg::download
