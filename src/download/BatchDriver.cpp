#include "download/BatchDriver.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "download/AddressWithoutCredentials.h"
#include "download/BatchContext.h"
#include "download/BatchTexts.h"
#include "download/BrowseImageFetch.h"
#include "download/Browser.h"
#include "download/BrowserPhase.h"
#include "download/LoginScope.h"
#include "download/RunControl.h"
#include "download/RunEndMessage.h"
#include "download/RunMode.h"
#include "download/RunReport.h"
#include "download/StopCheckingLoop.h"
#include "download/TimeLeft.h"
#include "download/UrlFetcher.h"
#include "listing/BrowseLinks.h"
#include "listing/DataCentreTable.h"
#include "listing/ImageNaming.h"
#include "listing/MissingImages.h"
#include "listing/PlainFileName.h"
#include "state/ChannelGuard.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "state/MainWindowPort.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg {
namespace {

using namespace batch;

constexpr const char* kNoImageLink = "The browse product page holds no image link";

enum class ItemEnd { Next, SignIn };

// How an item ended, as far as its ledger entry goes.
enum class ItemClose {
    WentThrough,       // its steps went through (steps passed over in tolerant mode included)
    Refused,           // passed over before its image was looked for
    SignIn,            // the gateway asked to sign in
    StepFailed,        // a strict step failed
    Stopped,           // a stop asked for between two of its steps
    StoppedInItsWait,  // a stop during its closing wait: the item itself was finished
    EndedFromOutside,  // the window closed, the console was interrupted, the program ended
};

// What an item got so far.
struct ItemSoFar {
    LedgerEntry entry;
    std::string path;      // the image's path, once the item has a safe name
    bool browsed = false;  // the image was absent: the browser went for it
    bool fetched = false;  // the fetch step succeeded
    std::string refusal;   // the image was refused from its header
    ItemOutcome failAs = ItemOutcome::Failed;  // a strict step's failure counts as this
};

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw StepError("Cannot read the size of \"" + path + "\": " + ec.message());
    return size;
}

// The size of a file known to be there; 0 should it have gone meanwhile.
std::uintmax_t FileBytes(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

class BatchRun {
public:
    BatchRun(BatchContext& ctx, RunControl& control)
        : ctx_(ctx), control_(control), state_(ctx.listing.state), window_(ctx.listing.window),
          mode_([this](const std::string& failure) {
              lastFailure_ = failure;
              window_.SetStatusText(2, failure);
          }) {}

    BatchOutcome Run() {
        RunLedger& ledger = control_.ledger;
        ledger = RunLedger{};
        ledger.started = Now();
        ledger.dataCentre = window_.ServerText();
        ledger.gatewayVersion = state_.GatewayVersion;
        try {
            return RunRange();
        } catch (const StopAsked&) {
            Finish(RunEnding::Stopped);
            DeletePageFiles();
            window_.BatchEnded();
            ShowStopped();
            return BatchOutcome::Stopped;
        } catch (const RunStopped&) {
            Finish(control_.endingWhenPumpStops);
            throw;
        } catch (const std::exception&) {
            Finish(RunEnding::Failed);
            throw;
        }
    }

private:
    BatchOutcome RunRange() {
        mode_.Step("Collecting the browse links", [&] { CreateArray(ctx_.listing); });
        // Both engines send the login to the centre's own gateway only.
        const LoginScope scope{state_.GatewayHost, LinkScheme(state_.HostKey)};
        mode_.Step("Keeping the login to its gateway", [&] {
            ctx_.browser.SetLoginScope(scope);
            ctx_.fetcher.SetLoginScope(scope);
        });
        // An unknown gateway version ends the program inside the naming: the
        // report tells of this run first.
        if (!KnownGatewayVersion(state_.GatewayVersion)) {
            try {
                control_.ledger.from = ToInt16(state_.FromIndex);
                control_.ledger.to = ToInt16(state_.ToIndex);
            } catch (const std::exception&) {
                // A range out of bounds: the report gives none.
            }
            Finish(RunEnding::Failed);
        }
        mode_.Step("Naming the images", [&] { CollectImageNames(ctx_.listing); });
        named_ = true;
        plainLinks_ = ReadPlainLinks();

        int last = 0;
        int first = 0;
        mode_.Step("Taking the range of the run", [&] {
            last = ToInt16(state_.ToIndex);
            first = ToInt16(state_.FromIndex);
        });
        control_.ledger.from = first;
        control_.ledger.to = last;
        // A range that holds no item of the listing is no finished run.
        const int items = static_cast<int>(std::max(state_.BrowseUrls.size(), state_.ImageNames.size()));
        if (first > items) {
            control_.ledger.emptyRange = RangePastEndText(first, items);
        } else if (first > last) {
            control_.ledger.emptyRange = FromAboveToText(first, last);
        }

        std::vector<int> indexes;
        if (control_.onlyMissing) {
            indexes = MissingImages(state_.WorkFolder, state_.ImageNames, first, last);
        } else {
            for (int index = first; index <= last; ++index) indexes.push_back(index);
        }
        last_ = last;
        // Nothing of this run is on the progress bar yet: not the last run's text either.
        mode_.Step("Showing the progress", [&] { window_.SetProgressText(""); });
        // The count tells how many images of the listing the folder holds.
        mode_.Step("Counting the images in the folder", [&] {
            const int named = static_cast<int>(state_.ImageNames.size());
            imagesInFolder_ = named - static_cast<int>(MissingImages(state_.WorkFolder, state_.ImageNames, 1, named).size());
        });
        ShowCount();
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            if (control_.stopRequested) throw StopAsked{};
            state_.CurrentIndex = static_cast<std::int16_t>(indexes[i]);
            itemsLeft_ = static_cast<int>(indexes.size() - i);  // this one included until it is done
            itemUnderWay_ = true;
            if (RunItem() == ItemEnd::SignIn) {
                Finish(RunEnding::SignIn);
                // The poll is over: panel 2 no longer tells of a browse in progress.
                mode_.Step("Clearing the browse state", [&] { window_.SetStatusText(2, ""); });
                window_.BatchEnded();
                window_.Message(kSignInMessage, MsgIcon::Warning);
                return BatchOutcome::SignInRequired;
            }
            itemUnderWay_ = false;
            ++itemsDone_;
        }
        // One past the last item, or the first index when the range was empty.
        const int after = std::max(first, last + 1);
        if (after <= INT16_MAX) state_.CurrentIndex = static_cast<std::int16_t>(after);

        Finish(RunEnding::Completed);
        const bool allThere = !control_.ledger.ImagesMissing() && control_.ledger.emptyRange.empty();
        window_.BatchEnded();
        window_.Message(RunEndMessage(control_.ledger), allThere ? MsgIcon::None : MsgIcon::Warning);
        DeletePageFiles();
        return BatchOutcome::Completed;
    }

    ItemEnd RunItem() {
        const std::int16_t index = state_.CurrentIndex;
        const std::string number = NumberText(index);
        ItemSoFar item;
        item.entry.index = index;
        if (index >= 1 && static_cast<std::size_t>(index) <= state_.ImageNames.size()) {
            item.entry.image = state_.ImageNames[static_cast<std::size_t>(index) - 1];
        }
        if (index >= 1 && static_cast<std::size_t>(index) <= plainLinks_.size()) {
            item.entry.link = AddressWithoutCredentials(plainLinks_[static_cast<std::size_t>(index) - 1]);
        }
        entryStart_ = ctx_.listing.loop.WallMilliseconds();

        try {
            mode_.Step("Showing the item number", [&] { window_.SetStatusText(3, number); });
            // The bar tells the same place as panel 3, from the item's start on.
            ShowPosition();

            // An index without a link or a name: in tolerant mode the item is passed over.
            std::string name;
            item.failAs = ItemOutcome::Refused;
            const bool listed = mode_.Step("Taking the link and image name of item " + number, [&] {
                state_.CurrentUrl = ListEntry(state_.BrowseUrls, index, "browse link");
                name = ListEntry(state_.ImageNames, index, "image name");
            });
            if (!listed) return RecordItem(item, ItemClose::Refused, "No link or image name for item " + number);
            // A name from the listing must never lead outside the working folder.
            if (!IsPlainFileName(name)) {
                return RecordItem(item, ItemClose::Refused, "Refused unsafe image name for item " + number);
            }
            item.failAs = ItemOutcome::Failed;

            item.path = state_.WorkFolder + name;
            bool present = true;  // a failing test counts as true
            mode_.Step("Testing whether the image of item " + number + " is present", [&] {
                present = FileExists(ctx_.listing.files, item.path) && SizeOf(item.path) != 0;
            });

            if (present) {
                state_.SkipCurrent = true;
            } else {
                item.browsed = true;
                BrowserPhase phase(ctx_, mode_, name);
                if (phase.Run() == BrowserState::SignInRequired) return RecordItem(item, ItemClose::SignIn);
            }
            lastFailure_.clear();
            item.fetched = mode_.Step("Fetching the image of item " + number, [&] {
                try {
                    DownloadBrowseImage(ctx_);
                } catch (const ImageRefused& e) {
                    item.refusal = e.what();
                    throw;
                }
            });
            const ItemEnd end = RecordItem(item, ItemClose::WentThrough);
            ShowProgress(item.browsed);
            return end;
        } catch (const std::exception& e) {
            // A strict step failed: the run ends here, the item with it.
            RecordItem(item, ItemClose::StepFailed, e.what());
            throw;
        } catch (const StopAsked& stop) {
            // Stop: what the item got so far still counts.
            if (stop.itemFinished) {
                itemUnderWay_ = false;
                ++itemsDone_;
                lastFinished_ = index;
            }
            RecordItem(item, stop.itemFinished ? ItemClose::StoppedInItsWait : ItemClose::Stopped);
            throw;
        } catch (...) {
            // Ended from outside: an image saved before that still counts.
            RecordItem(item, ItemClose::EndedFromOutside);
            throw;
        }
    }

    // The one place that decides an item's ledger entry: from what the item
    // got so far and how it ended. An item stopped before anything of it was
    // saved, or ended from outside, may leave no entry.
    ItemEnd RecordItem(ItemSoFar& item, ItemClose close, const std::string& reason = "") {
        LedgerEntry& entry = item.entry;
        const auto saved = [&] { return item.browsed && ImagePresent(item.path); };
        const auto fetched = [&] {
            entry.bytes = FileBytes(item.path);
            Record(entry, ItemOutcome::Fetched, "");
        };
        switch (close) {
        case ItemClose::Refused:
            Notice(reason);
            Record(entry, ItemOutcome::Refused, reason);
            break;
        case ItemClose::SignIn:
            Record(entry, ItemOutcome::Failed, kSignInMessage);
            return ItemEnd::SignIn;
        case ItemClose::WentThrough:
            if (!item.browsed) {
                Record(entry, ItemOutcome::Present, "");
            } else if (!item.refusal.empty() && !saved()) {
                Record(entry, ItemOutcome::Refused, item.refusal);
            } else if (saved()) {
                fetched();
            } else if (item.fetched) {
                Notice(kNoImageLink);
                Record(entry, ItemOutcome::Failed, kNoImageLink);
            } else {
                Record(entry, ItemOutcome::Failed, lastFailure_);
            }
            break;
        case ItemClose::StepFailed:
            Record(entry, item.failAs, reason);
            break;
        case ItemClose::Stopped:
        case ItemClose::StoppedInItsWait:
            if (!item.browsed && !item.path.empty()) {
                Record(entry, ItemOutcome::Present, "");
            } else if (saved()) {
                fetched();
            } else if (close == ItemClose::StoppedInItsWait) {
                Record(entry, ItemOutcome::Failed, kNoImageLink);
            }
            break;
        case ItemClose::EndedFromOutside:
            if (saved()) fetched();
            break;
        }
        return ItemEnd::Next;
    }

    // The count and the progress bar's text after an item; only items that
    // went through the browser and the fetch count towards the time per item.
    void ShowProgress(bool browsed) {
        if (browsed) timeLeft_.AddFetched(ctx_.listing.loop.WallMilliseconds() - entryStart_);
        lastFinished_ = state_.CurrentIndex;
        --itemsLeft_;
        ShowCount();
        ShowPosition();
    }

    // "7 of 10 — 2 failed — about 1 min left": the item under way (or just
    // done) as panel 3 shows it, the failures so far, the time left.
    void ShowPosition() {
        const std::string text = timeLeft_.Text(state_.CurrentIndex, last_, itemsLeft_, failed_);
        mode_.Step("Showing the progress", [&] { window_.SetProgressText(text); });
    }

    // "12 of 30": the images of the listing in the folder, of its items.
    void ShowCount() {
        const std::string text = std::to_string(imagesInFolder_) + " of " + NumberText(state_.ItemCount);
        mode_.Step("Showing the count", [&] { window_.SetCountCaption(text); });
    }

    // Where a run ended by Stop stopped; the window is still there.
    void ShowStopped() {
        mode_.Step("Hiding the warning mark", [&] { window_.SetWarningVisible(false); });
        // The bar tells how far the run got, no longer how long it would go on.
        const std::string progress = lastFinished_ > 0 ? timeLeft_.Text(lastFinished_, last_, 0, failed_) : "";
        mode_.Step("Showing the progress", [&] { window_.SetProgressText(progress); });
        if (itemUnderWay_) {
            Notice(kStoppedAtItem + std::to_string(state_.CurrentIndex));
        } else if (itemsDone_ > 0) {
            Notice(kStoppedAfterItem + std::to_string(state_.CurrentIndex));
        } else {
            Notice(kStoppedBeforeTheFirstItem);
        }
    }

    void Record(LedgerEntry& entry, ItemOutcome outcome, const std::string& reason) {
        entry.outcome = outcome;
        if (outcome == ItemOutcome::Failed) ++failed_;
        if (outcome == ItemOutcome::Fetched) ++imagesInFolder_;
        entry.reason = TextWithoutCredentials(reason, state_.UserName, state_.UserPassword);
        // Seconds to the millisecond.
        entry.seconds = static_cast<double>(ctx_.listing.loop.WallMilliseconds() - entryStart_) / 1000.0;
        control_.ledger.items.push_back(entry);
    }

    // The links of "dest.txt", the browse links without credentials; for the
    // report only, so a file that cannot be read gives no links.
    std::vector<std::string> ReadPlainLinks() {
        std::vector<std::string> links;
        try {
            ChannelGuard channels(ctx_.listing.files);
            channels.OpenForReading(1, state_.WorkFolder + "dest.txt");
            while (!ctx_.listing.files.AtEnd(1)) links.push_back(ctx_.listing.files.ReadLine(1));
            channels.Close(1);
        } catch (const std::exception&) {
            links.clear();
        }
        return links;
    }

    // The end of the ledger, then the report, whichever way the run ended.
    // Nothing here touches the window: it may have gone.
    void Finish(RunEnding ending) {
        RunLedger& ledger = control_.ledger;
        ledger.endedBy = ending;
        ledger.ended = Now();
        if (named_) {
            const int items = static_cast<int>(std::max(state_.BrowseUrls.size(), state_.ImageNames.size()));
            const std::vector<int> all = MissingImages(state_.WorkFolder, state_.ImageNames, 1, items);
            ledger.missingInRange.clear();
            ledger.missingOutsideRange.clear();
            for (const int index : all) {
                const bool inside = index >= ledger.from && index <= ledger.to;
                (inside ? ledger.missingInRange : ledger.missingOutsideRange).push_back(index);
            }
        }
        control_.reportError.clear();
        try {
            WriteReportFile(state_.WorkFolder + kReportFileName, ledger);
            if (!control_.reportCopyPath.empty()) {
                WriteReportFile(control_.reportCopyPath, ledger, ReportPlace::NamedCopy);
            }
        } catch (const std::exception& e) {
            control_.reportError = e.what();
        }
    }

    void DeletePageFiles() {
        std::error_code ec;
        std::filesystem::remove(state_.WorkFolder + kPageFile, ec);
        std::filesystem::remove(state_.WorkFolder + kLinesFile, ec);
    }

    std::string Now() { return LocalTimeText(ctx_.listing.loop.WallMilliseconds() / 1000); }

    void Notice(const std::string& text) {
        mode_.Step("Showing a notice", [&] { window_.SetStatusText(2, text); });
    }

    BatchContext& ctx_;
    RunControl& control_;
    DownloadState& state_;
    MainWindowPort& window_;
    RunMode mode_;
    std::string lastFailure_;
    std::vector<std::string> plainLinks_;
    bool named_ = false;
    std::int64_t entryStart_ = 0;
    TimeLeft timeLeft_;
    int last_ = 0;
    int itemsLeft_ = 0;
    bool itemUnderWay_ = false;
    int itemsDone_ = 0;
    int lastFinished_ = 0;  // the index of the last item that went through to its end
    int failed_ = 0;          // items of this run that failed so far
    int imagesInFolder_ = 0;  // images of the listing in the folder
};

} // namespace

BatchOutcome RunBatch(BatchContext& ctx) {
    MainWindowPort& window = ctx.listing.window;
    const std::string folder = window.Text(TextBox::WorkFolder);
    if (folder.empty() || folder.back() != '/') {
        window.Message(kNoWorkFolder, MsgIcon::Warning);
        return BatchOutcome::NoWorkFolder;
    }
    window.BatchStarted();
    RunControl ownControl;
    RunControl& control = ctx.control ? *ctx.control : ownControl;
    // Every pump and pause of the run looks at the caller's stop request.
    StopCheckingLoop loop(ctx.listing.loop, control);
    BatchContext run{ListingContext{ctx.listing.state, ctx.listing.files, ctx.listing.window, ctx.listing.settings,
                                    loop, ctx.listing.hosts, ctx.listing.readingPauses},
                     ctx.browser, ctx.fetcher, ctx.preview, &control};
    try {
        return BatchRun(run, control).Run();
    } catch (const std::exception& e) {
        // Only a strict-mode step gets here; tolerant steps are passed over.
        window.BatchEnded();
        window.Message(std::string("The batch stopped. ") + e.what(), MsgIcon::Critical);
        return BatchOutcome::Failed;
    }
}

} // namespace sg
