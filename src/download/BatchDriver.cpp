#include "download/BatchDriver.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "download/AddressWithoutCredentials.h"
#include "download/BatchContext.h"
#include "download/BatchTexts.h"
#include "download/CancelSteps.h"
#include "download/BrowseImageFetch.h"
#include "download/Browser.h"
#include "download/BrowserPhase.h"
#include "download/LoginScope.h"
#include "download/RunControl.h"
#include "download/RunEndMessage.h"
#include "download/RunFrame.h"
#include "download/StepMode.h"
#include "download/RunReport.h"
#include "download/RunView.h"
#include "download/TimeLeft.h"
#include "download/UrlFetcher.h"
#include "listing/BrowseLinks.h"
#include "listing/DataCentreTable.h"
#include "listing/ImageNaming.h"
#include "listing/ListingView.h"
#include "listing/MissingImages.h"
#include "listing/PlainFileName.h"
#include "listing/ProgressView.h"
#include "state/ChannelGuard.h"
#include "state/Dialogs.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "state/FileSize.h"
#include "state/RunEnding.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::download {
namespace {

using namespace texts;

class BatchRun : public RunFrame {
public:
    BatchRun(BatchContext& ctx, RunControl& control, const listing::RangeBounds& range)
        : RunFrame(control, ctx.listing.loop), ctx_(ctx), range_(range), state_(ctx.listing.state), view_(ctx.listing.view),
          progress_(ctx.listing.progress), runView_(ctx.runView), dialogs_(ctx.listing.dialogs),
          mode_([this](const std::string& failure) {
              lastFailure_ = failure;
              progress_.SetStatusText(2, failure);
          }) {}

private:
    BatchOutcome RunRange() override {
        control_.ledger.dataCentre = view_.ServerText();
        control_.ledger.gatewayVersion = state_.gatewayVersion;
        mode_.Step("Collecting the browse links", [&] { listing::CreateArray(ctx_.listing, range_); });
        // Both engines send the login to the centre's own gateway only.
        const LoginScope scope{state_.gatewayHost, listing::LinkScheme(state_.hostKey)};
        mode_.Step("Keeping the login to its gateway", [&] {
            ctx_.browser.SetLoginScope(scope);
            ctx_.fetcher.SetLoginScope(scope);
        });
        // An unknown gateway version ends the run at the naming: the report
        // tells of this run first.
        if (!listing::KnownGatewayVersion(state_.gatewayVersion)) {
            try {
                control_.ledger.from = ToInt16(state_.fromIndex);
                control_.ledger.to = ToInt16(state_.toIndex);
            } catch (const std::exception&) {
                // A range out of bounds: the report gives none.
            }
            Finish(RunEnding::Failed);
        }
        std::optional<listing::ListingError> unknownVersion;
        mode_.Step("Naming the images", [&] { unknownVersion = listing::NameImages(ctx_.listing); });
        if (unknownVersion) {
            // The report tells of this run already; the caller ends the program.
            dialogs_.Message(unknownVersion->text, MsgIcon::None, MsgButtons::Ok);
            return BatchOutcome::UnknownGatewayVersion;
        }
        named_ = true;
        plainLinks_ = ReadPlainLinks();

        int last = 0;
        int first = 0;
        mode_.Step("Taking the range of the run", [&] {
            last = ToInt16(state_.toIndex);
            first = ToInt16(state_.fromIndex);
        });
        control_.ledger.from = first;
        control_.ledger.to = last;
        // A range that holds no item of the listing is no finished run.
        const int items = static_cast<int>(std::max(state_.browseUrls.size(), state_.imageNames.size()));
        if (first > items) {
            control_.ledger.emptyRange = RangePastEndText(first, items);
        } else if (first > last) {
            control_.ledger.emptyRange = FromAboveToText(first, last);
        }

        std::vector<int> indexes;
        if (control_.onlyMissing) {
            indexes = listing::MissingImages(state_.workFolder, state_.imageNames, first, last);
        } else {
            for (int index = first; index <= last; ++index) indexes.push_back(index);
        }
        last_ = last;
        // Nothing of this run is on the progress bar yet: not the last run's text either.
        mode_.Step("Showing the progress", [&] { progress_.SetProgressText(""); });
        // The count tells how many images of the listing the folder holds.
        mode_.Step("Counting the images in the folder", [&] {
            const int named = static_cast<int>(state_.imageNames.size());
            imagesInFolder_ = named - static_cast<int>(listing::MissingImages(state_.workFolder, state_.imageNames, 1, named).size());
        });
        ShowCount();
        const bool allItems = RunItems(indexes, [&](std::size_t i) {
            state_.currentIndex = static_cast<std::int16_t>(indexes[i]);
            itemsLeft_ = static_cast<int>(indexes.size() - i);  // this one included until it is done
            return RunOneItem();
        });
        if (!allItems) {
            Finish(RunEnding::SignIn);
            // The poll is over: panel 2 no longer tells of a browse in progress.
            mode_.Step("Clearing the browse state", [&] { progress_.SetStatusText(2, ""); });
            runView_.BatchEnded();
            dialogs_.Message(kSignInMessage, MsgIcon::Warning);
            return BatchOutcome::SignInRequired;
        }
        // One past the last item, or the first index when the range was empty.
        const int after = std::max(first, last + 1);
        if (after <= INT16_MAX) state_.currentIndex = static_cast<std::int16_t>(after);

        Finish(RunEnding::Completed);
        const bool allThere = !control_.ledger.ImagesMissing() && control_.ledger.emptyRange.empty();
        runView_.BatchEnded();
        dialogs_.Message(RunEndMessage(control_.ledger), allThere ? MsgIcon::None : MsgIcon::Warning);
        DeletePageFiles();
        return BatchOutcome::Completed;
    }

    // The item of state_.currentIndex; false when the gateway asked to sign in.
    bool RunOneItem() {
        const std::int16_t index = state_.currentIndex;
        ItemSoFar item = StartItem(index);
        if (index >= 1 && static_cast<std::size_t>(index) <= state_.imageNames.size()) {
            item.entry.image = state_.imageNames[static_cast<std::size_t>(index) - 1];
        }
        if (index >= 1 && static_cast<std::size_t>(index) <= plainLinks_.size()) {
            item.entry.link = AddressWithoutCredentials(plainLinks_[static_cast<std::size_t>(index) - 1]);
        }
        const ItemClose close = RunItem(item, [&] { return ItemSteps(item, NumberText(index)); });
        if (close == ItemClose::SignIn) return false;
        if (close == ItemClose::WentThrough) {
            if (item.entry.reason == kNoImageLink) Notice(kNoImageLink);
            ShowProgress(item);
        } else if (close == ItemClose::Failed) {
            ShowProgress(item);
        }
        return true;
    }

    ItemClose ItemSteps(ItemSoFar& item, const std::string& number) {
        const std::int16_t index = state_.currentIndex;
        mode_.Step("Showing the item number", [&] { progress_.SetStatusText(3, number); });
        // The bar tells the same place as panel 3, from the item's start on.
        ShowPosition();

        // An index without a link or a name: in tolerant mode the item is passed over.
        std::string name;
        item.failAs = ItemOutcome::Refused;
        const bool listed = mode_.Step("Taking the link and image name of item " + number, [&] {
            state_.currentUrl = ListEntry(state_.browseUrls, index, "browse link");
            name = ListEntry(state_.imageNames, index, "image name");
        });
        if (!listed) return Refuse(item, "No link or image name for item " + number);
        // A name from the listing must never lead outside the working folder.
        if (!listing::IsPlainFileName(name)) return Refuse(item, "Refused unsafe image name for item " + number);
        item.failAs = ItemOutcome::Failed;

        item.path = state_.workFolder + name;
        bool present = true;  // a failing test counts as true
        std::string notAFile;
        mode_.Step("Testing whether the image of item " + number + " is present", [&] {
            try {
                present = FileExists(ctx_.listing.files, item.path) && FileSize(item.path) != 0;
            } catch (const NotAPlainFile& e) {
                // A pipe or a device at the image's name holds no image and
                // never will: the item fails at once (a strict run stops).
                if (!mode_.Tolerant()) throw;
                notAFile = e.what();
            }
        });
        if (!notAFile.empty()) {
            Notice(notAFile);
            item.failure = notAFile;
            return ItemClose::Failed;
        }

        if (present) {
            state_.skipCurrent = true;
        } else {
            item.wentForImage = true;
            BrowserPhase phase(ctx_, mode_, name);
            const BrowserState reached = phase.Run();
            if (reached == BrowserState::SignInRequired) return ItemClose::SignIn;
            if (reached == BrowserState::UnexpectedPage) {
                // The retries are over: the page's title says why the item failed.
                Notice(UnexpectedPageGaveUp(state_.pageTitle));
                item.failure = state_.pageTitle;
                return ItemClose::Failed;
            }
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
        item.failure = lastFailure_;
        return ItemClose::WentThrough;
    }

    // An item passed over before its image was looked for; panel 2 tells why.
    ItemClose Refuse(ItemSoFar& item, const std::string& reason) {
        Notice(reason);
        item.refusal = reason;
        return ItemClose::Refused;
    }

    // The count and the progress bar's text after an item; only items that
    // went through the browser and the fetch count towards the time per item.
    void ShowProgress(const ItemSoFar& item) {
        if (item.wentForImage) timeLeft_.AddFetched(ctx_.listing.loop.WallMilliseconds() - item.startMs);
        lastFinished_ = state_.currentIndex;
        --itemsLeft_;
        ShowCount();
        ShowPosition();
    }

    // "7 of 10 — 2 failed — about 1 min left": the item under way (or just
    // done) as panel 3 shows it, the failures so far, the time left.
    void ShowPosition() {
        const std::string text = timeLeft_.Text(state_.currentIndex, last_, itemsLeft_, failed_);
        mode_.Step("Showing the progress", [&] { progress_.SetProgressText(text); });
    }

    // "12 of 30": the images of the listing in the folder, of its items.
    void ShowCount() {
        const std::string text = std::to_string(imagesInFolder_ + fetched_) + " of " + NumberText(state_.itemCount);
        mode_.Step("Showing the count", [&] { view_.SetCountCaption(text); });
    }

    // Where a run ended by Stop stopped; the window is still there.
    void EndStopped() override {
        DeletePageFiles();
        runView_.BatchEnded();
        mode_.Step("Hiding the warning mark", [&] { runView_.SetWarningVisible(false); });
        // The bar tells how far the run got, no longer how long it would go on.
        const std::string progress = lastFinished_ > 0 ? timeLeft_.Text(lastFinished_, last_, 0, failed_) : "";
        mode_.Step("Showing the progress", [&] { progress_.SetProgressText(progress); });
        Notice(StoppedText(state_.currentIndex));
    }

    std::string LedgerReason(const std::string& reason) const override {
        return TextWithoutCredentials(reason, state_.userName, state_.userPassword);
    }

    // The links of "dest.txt", the browse links without credentials; for the
    // report only, so a file that cannot be read gives no links.
    std::vector<std::string> ReadPlainLinks() {
        std::vector<std::string> links;
        try {
            ChannelGuard channels(ctx_.listing.files);
            channels.OpenForReading(1, state_.workFolder + "dest.txt");
            while (!ctx_.listing.files.AtEnd(1)) links.push_back(ctx_.listing.files.ReadLine(1));
            channels.Close(1);
        } catch (const std::exception&) {
            links.clear();
        }
        return links;
    }

    std::string ReportFolder() const override { return state_.workFolder; }

    // The images of the listing missing, once the images are named.
    void NoteMissing(RunLedger& ledger) override {
        if (!named_) return;
        const int items = static_cast<int>(std::max(state_.browseUrls.size(), state_.imageNames.size()));
        for (const int index : listing::MissingImages(state_.workFolder, state_.imageNames, 1, items)) {
            const bool inside = index >= ledger.from && index <= ledger.to;
            (inside ? ledger.missingInRange : ledger.missingOutsideRange).push_back(index);
        }
    }

    void DeletePageFiles() { download::DeletePageFiles(state_.workFolder); }

    void Notice(const std::string& text) {
        mode_.Step("Showing a notice", [&] { progress_.SetStatusText(2, text); });
    }

    BatchContext& ctx_;
    const listing::RangeBounds range_;
    DownloadState& state_;
    listing::ListingView& view_;
    listing::ProgressView& progress_;
    RunView& runView_;
    Dialogs& dialogs_;
    StepMode mode_;
    std::string lastFailure_;
    std::vector<std::string> plainLinks_;
    bool named_ = false;
    TimeLeft timeLeft_;
    int last_ = 0;
    int itemsLeft_ = 0;
    int imagesInFolder_ = 0;  // images of the listing in the folder before this run
};

} // namespace

BatchOutcome RunBatch(BatchContext& ctx, const listing::RangeBounds& range) {
    return BeginBatch(ctx.listing.view, ctx.runView, ctx.listing.dialogs, ctx.listing.loop, ctx.control,
                      [&ctx, &range](const std::string&, RunControl& control, EventLoop& loop) {
                          const listing::ListingContext& from = ctx.listing;
                          BatchContext run{listing::ListingContext{from.state, from.files, from.view, from.progress,
                                                                   from.dialogs, from.end, from.settings, loop,
                                                                   from.hosts, from.readingPauses},
                                           ctx.runView, ctx.browser, ctx.fetcher, ctx.preview, &control};
                          return BatchRun(run, control, range).Run();
                      });
}

} // namespace sg::download
