#pragma once
// What every batch run does the same way, whatever its items (a gateway
// listing or a folder of STAC items): the working-folder check and the loop
// that ends the run on a stop, the ledger from the run's start to its report,
// the one place that records an item's outcome, and how the run ends.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "download/BatchOutcome.h"
#include "download/RunLedger.h"
#include "state/RunEnding.h"

namespace sg::listing {
class ListingView;
} // namespace sg::listing

namespace sg {
class Dialogs;
class EventLoop;
} // namespace sg

namespace sg::download {
class RunView;
struct RunControl;

// What an item got so far.
struct ItemSoFar {
    LedgerEntry entry;
    std::int64_t startMs = 0;     // when the item began, on the loop's wall clock
    std::string path;             // the image's path, once the item has a safe name
    bool wentForImage = false;    // the image was absent: the run went for it
    bool fetched = false;         // the fetch step succeeded
    std::string refusal;          // why the item, or what came for it, was refused
    std::string failure;          // why no image came of steps that went through
    ItemOutcome failAs = ItemOutcome::Failed;  // a strict step's failure counts as this
    bool recorded = false;        // its entry is in the ledger: an item has one at most
};

// How an item ended, as far as its ledger entry goes.
enum class ItemClose {
    WentThrough,       // its steps went through (steps passed over in tolerant mode included)
    Refused,           // passed over before its image was looked for (why: `refusal`)
    Failed,            // its image could not be looked for (why: `failure`): a pipe at its name
    SignIn,            // the gateway asked to sign in
    StepFailed,        // a strict step failed
    Stopped,           // a stop asked for between two of its steps
    StoppedInItsWait,  // a stop during its closing wait: the item itself was finished
    EndedFromOutside,  // the window closed, the console was interrupted, the program ended
};

// Begin on the working folder of the view's box: without one, its message
// and NoWorkFolder. Otherwise `run` gets the folder, the caller's control (or
// one of the run's own) and the loop that ends the run on a stop. A failing
// strict step ends the batch with its message ("The batch stopped. ...") as
// Failed; RunEnded other than Stopped passes on.
using BatchBody = std::function<BatchOutcome(const std::string& folder, RunControl& control, EventLoop& loop)>;
BatchOutcome BeginBatch(listing::ListingView& view, RunView& runView, Dialogs& dialogs, EventLoop& loop,
                        RunControl* control, const BatchBody& run);

class RunFrame {
public:
    RunFrame(RunControl& control, EventLoop& loop) : control_(control), loop_(loop) {}
    virtual ~RunFrame() = default;
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

    // The whole run: a fresh ledger, RunRange(), then the ledger's end and the
    // report however the run ended. A run asked to stop shows so (EndStopped)
    // and returns Stopped; any other RunEnded, and a failure, pass on once the
    // report is written.
    BatchOutcome Run();

protected:
    // The run's own steps, from its start to its last item and its end message.
    virtual BatchOutcome RunRange() = 0;
    // The folder of "scenegrab-report.json" (ends with the separator).
    virtual std::string ReportFolder() const = 0;
    // The images missing when the run ends, into the ledger's two lists (empty before).
    virtual void NoteMissing(RunLedger& ledger) = 0;
    // What the window shows of a run that ended at its caller's request.
    virtual void EndStopped() = 0;
    // A reason as the ledger keeps it: never with credentials.
    virtual std::string LedgerReason(const std::string& reason) const;

    // Runs `item` (told the position in `indexes`) for each index in order;
    // before each and after each that went on, a stop asked for ends the run
    // (RunEnded), also after the last. False as soon as an item returns
    // false: it ended the run.
    bool RunItems(const std::vector<int>& indexes, const std::function<bool(std::size_t)>& item);

    // A new item of the listing: its index and its start.
    ItemSoFar StartItem(int index);
    // Runs the item's steps, which say how they ended, and records the item
    // however it ends: by its steps, a failure, a stop or from outside (which
    // pass on). A stop asked for while the steps of an item without its
    // image ran (a signal that made the call under way fail) ends the item as
    // a stop, not as a failure. The item's entry is item.entry once recorded.
    ItemClose RunItem(ItemSoFar& item, const std::function<ItemClose()>& steps);

    // The end of the ledger, then the report, whichever way the run ended; the
    // first ending counts. Nothing here touches the window: it may have gone.
    void Finish(RunEnding ending);
    // Panel 2 after Stop: at item `index`, after it, or before the first item.
    std::string StoppedText(int index) const;
    std::string Now();

    RunControl& control_;
    EventLoop& loop_;
    int current_ = 0;           // the index of the item under way, or of the last one
    bool itemUnderWay_ = false;
    int itemsDone_ = 0;
    int lastFinished_ = 0;      // the index of the last item that went through to its end
    int failed_ = 0;            // items of this run that failed so far
    int fetched_ = 0;           // images this run saved

private:
    // The one place that decides an item's ledger entry: from what the item
    // got so far and how it ended. An item stopped before anything of it was
    // saved, or ended from outside, may leave no entry.
    void RecordItem(ItemSoFar& item, ItemClose close, const std::string& reason = "");
    void Record(ItemSoFar& item, ItemOutcome outcome, const std::string& reason);

    bool finished_ = false;
};

} // namespace sg::download
