/*
 * Shared frame of a batch run: it checks the working folder, drives the items and closes the
 * ledger. BeginBatch wraps the caller's loop so that stop requests surface as exceptions, then
 * hands over to the body, which can build a RunFrame subclass and call Run. Run calls the
 * subclass's RunRange, which is expected to pass its items through RunItems and RunItem. Control
 * leaves by return or by exception, and both ways lead to Finish, which writes the report once.
 * The ledger in the RunControl and the counters current_, itemUnderWay_ and itemsDone_ are the
 * shared state; StoppedText reads the last two to word where a stop fell.
 */
#include "download/RunFrame.h"

#include "download/AddressWithoutCredentials.h"
#include "download/BatchTexts.h"
#include "download/RunControl.h"
#include "download/RunReport.h"
#include "download/RunView.h"
#include "download/StopCheckingLoop.h"
#include "listing/ListingView.h"
#include "listing/MissingImages.h"
#include "state/Dialogs.h"
#include "state/EventLoop.h"
#include "state/FileSize.h"

namespace sg::download {

BatchOutcome BeginBatch(listing::ListingView& view, RunView& runView, Dialogs& dialogs, EventLoop& loop,
                        RunControl* control, const BatchBody& run) {
    const std::string folder = view.Text(listing::ListingBox::WorkFolder);
    // The folder must end with a slash because file names are appended to it directly: "/data" is
    // turned down, "/data/" goes on.
    if (folder.empty() || folder.back() != '/') {
        dialogs.Message(texts::kNoWorkFolder, MsgIcon::Warning);
        return BatchOutcome::NoWorkFolder;
    }
    runView.BatchStarted();
    // Stands in when the caller passes no control; it lives on this stack frame, so the body must
    // not keep a reference to it after returning.
    RunControl ownControl;
    RunControl& used = control ? *control : ownControl;
    // Every pump and pause of the run looks at the caller's stop request.
    StopCheckingLoop stopping(loop, used);
    try {
        return run(folder, used, stopping);
    } catch (const std::exception& e) {
        // Only a strict-mode step gets here; tolerant steps are passed over.
        runView.BatchEnded();
        dialogs.Message(std::string("The batch stopped. ") + e.what(), MsgIcon::Critical);
        return BatchOutcome::Failed;
    }
}

BatchOutcome RunFrame::Run() {
    RunLedger& ledger = control_.ledger;
    // The control belongs to the caller and may still hold an earlier run's ledger, so entries are
    // dropped before anything is recorded.
    ledger = RunLedger{};
    ledger.started = Now();
    try {
        return RunRange();
    } catch (const RunEnded& end) {
        // Finish comes before the rethrow so the report exists whichever way the run ended. If
        // RunRange had already finished the ledger, this call changes nothing and the first ending
        // stands.
        Finish(end.ending);
        if (end.ending != RunEnding::Stopped) throw;
        EndStopped();
        return BatchOutcome::Stopped;
    } catch (const std::exception&) {
        Finish(RunEnding::Failed);
        throw;
    }
}

std::string RunFrame::LedgerReason(const std::string& reason) const { return TextWithoutCredentials(reason, "", ""); }

bool RunFrame::RunItems(const std::vector<int>& indexes, const std::function<bool(std::size_t)>& item) {
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        // Asked before current_ moves on, so a stop seen here still leaves current_ at the
        // previous item. With indexes 4 and 7, a stop between them reads as after 4, and one
        // during 7 as at 7.
        control_.stop.ThrowIfRequested();
        current_ = indexes[i];
        itemUnderWay_ = true;
        // A false return or an exception leaves itemUnderWay_ set and the item uncounted.
        if (!item(i)) return false;
        itemUnderWay_ = false;
        ++itemsDone_;
        // A stop that came during the item's last steps, which ask nothing
        // of the loop, ends the run here: also after the last item.
        loop_.ThrowIfStopped();
    }
    return true;
}

ItemSoFar RunFrame::StartItem(int index) {
    ItemSoFar item;
    item.entry.index = index;
    item.startMs = loop_.WallMilliseconds();
    return item;
}

ItemClose RunFrame::RunItem(ItemSoFar& item, const std::function<ItemClose()>& steps) {
    try {
        const ItemClose close = steps();
        // A stop that came while the item was failing (a signal makes the
        // call under way fail) ends it as a stop, not as a failure of its own.
        const bool failing = close == ItemClose::Failed ||
                             (close == ItemClose::WentThrough && item.wentForImage && !listing::ImagePresent(item.path));
        // Throws into the RunEnded handler below, so the item is recorded as stopped. An item
        // whose image is on disk skips this check and is recorded normally; RunItems then notices
        // the stop.
        if (failing) loop_.ThrowIfStopped();
        RecordItem(item, close);
        return close;
    } catch (const RunEnded& end) {
        // A stop: what the item got so far still counts. From outside: an
        // image saved before that still counts.
        if (end.ending == RunEnding::Stopped && end.itemFinished) {
            // The exception skips the bookkeeping in RunItems, so it is done here; StoppedText
            // then says after this item, not at it.
            itemUnderWay_ = false;
            ++itemsDone_;
            lastFinished_ = item.entry.index;
        }
        RecordItem(item, end.ending != RunEnding::Stopped ? ItemClose::EndedFromOutside
                         : end.itemFinished              ? ItemClose::StoppedInItsWait
                                                         : ItemClose::Stopped);
        throw;
    } catch (const std::exception& e) {
        // A strict step failed: the run ends here, the item with it.
        RecordItem(item, ItemClose::StepFailed, e.what());
        throw;
    }
}

void RunFrame::RecordItem(ItemSoFar& item, ItemClose close, const std::string& reason) {
    if (item.recorded) return;
    // Looks at the disk each time it is called: the file, not the steps' own account, decides
    // whether an image counts as saved.
    const auto saved = [&] { return item.wentForImage && listing::ImagePresent(item.path); };
    const auto fetched = [&] {
        item.entry.bytes = FileSizeOrZero(item.path);
        Record(item, ItemOutcome::Fetched, "");
    };
    switch (close) {
    case ItemClose::Refused:
        Record(item, ItemOutcome::Refused, item.refusal);
        break;
    case ItemClose::Failed:
        Record(item, ItemOutcome::Failed, item.failure);
        break;
    case ItemClose::SignIn:
        Record(item, ItemOutcome::Failed, texts::kSignInMessage);
        break;
    case ItemClose::WentThrough:
        if (!item.wentForImage) {
            // The run never went for the image, so it was there already.
            Record(item, ItemOutcome::Present, "");
        } else if (!item.refusal.empty() && !saved()) {
            // A refusal counts only while no image is on disk; with one there, the next branch
            // records the item as Fetched.
            Record(item, ItemOutcome::Refused, item.refusal);
        } else if (saved()) {
            fetched();
        } else if (item.fetched) {
            Record(item, ItemOutcome::Failed, texts::kNoImageLink);
        } else {
            Record(item, ItemOutcome::Failed, item.failure);
        }
        break;
    case ItemClose::StepFailed:
        Record(item, item.failAs, reason);
        break;
    case ItemClose::Stopped:
    case ItemClose::StoppedInItsWait:
        // A known path without a fetch counts as Present. With no path yet, or a fetch that saved
        // nothing, a plain stop adds no entry, while a stop in the closing wait records a failure.
        if (!item.wentForImage && !item.path.empty()) {
            Record(item, ItemOutcome::Present, "");
        } else if (saved()) {
            fetched();
        } else if (close == ItemClose::StoppedInItsWait) {
            Record(item, ItemOutcome::Failed, texts::kNoImageLink);
        }
        break;
    case ItemClose::EndedFromOutside:
        if (saved()) fetched();
        break;
    }
}

void RunFrame::Record(ItemSoFar& item, ItemOutcome outcome, const std::string& reason) {
    LedgerEntry& entry = item.entry;
    entry.outcome = outcome;
    if (outcome == ItemOutcome::Failed) ++failed_;
    if (outcome == ItemOutcome::Fetched) ++fetched_;
    // Goes through the virtual hook, so a subclass can change how reasons are cleaned for every
    // entry.
    entry.reason = LedgerReason(reason);
    // Seconds to the millisecond.
    entry.seconds = static_cast<double>(loop_.WallMilliseconds() - item.startMs) / 1000.0;
    // The ledger gets a copy; item.entry keeps the same values for the caller to read after
    // RunItem.
    control_.ledger.items.push_back(entry);
    item.recorded = true;
}

void RunFrame::Finish(RunEnding ending) {
    if (finished_) return;
    // Set before the work below, so an exception from NoteMissing cannot lead to a second pass
    // when Run handles it.
    finished_ = true;
    RunLedger& ledger = control_.ledger;
    ledger.endedBy = ending;
    ledger.ended = Now();
    ledger.missingInRange.clear();
    ledger.missingOutsideRange.clear();
    NoteMissing(ledger);
    control_.reportError.clear();
    // A report that cannot be written must not replace the run's own outcome, so the error is kept
    // as text in the control. Both writes share the try: if the first fails, the copy is not
    // attempted.
    try {
        WriteReportFile(ReportFolder() + kReportFileName, ledger);
        if (!control_.reportCopyPath.empty()) WriteReportFile(control_.reportCopyPath, ledger, ReportPlace::NamedCopy);
    } catch (const std::exception& e) {
        control_.reportError = e.what();
    }
}

std::string RunFrame::StoppedText(int index) const {
    if (itemUnderWay_) return texts::kStoppedAtItem + std::to_string(index);
    if (itemsDone_ > 0) return texts::kStoppedAfterItem + std::to_string(index);
    return texts::kStoppedBeforeTheFirstItem;
}

std::string RunFrame::Now() { return LocalTimeText(loop_.WallMilliseconds() / 1000); }

} // namespace sg::download
