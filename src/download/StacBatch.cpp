/*
 * Runs a batch over the STAC items of a working folder, fetching each image that is not there yet
 * and recording what became of every item it takes up. RunStacBatch has BeginBatch build one
 * StacRun, whose RunRange loads the catalogue, settles the range and passes each item through
 * RunOneItem, ItemSteps and Fetch. The catalogue rows, the ledger and the pacing flag are shared
 * by these steps, and the catalogue must be loaded before any of them. Failures of single items go
 * into the ledger and, at most, a notice, while a stop leaves through the event loop's pump.
 */
#include "download/StacBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "download/AddressWithoutCredentials.h"
#include "download/BatchTexts.h"
#include "download/PreviewWindowPort.h"
#include "download/RunControl.h"
#include "download/RunEndMessage.h"
#include "download/RunFrame.h"
#include "download/RunReport.h"
#include "download/RunView.h"
#include "download/TimeLeft.h"
#include "download/UrlFetcher.h"
#include "download/WaitSeconds.h"
#include "jpeg/JpegCheck.h"
#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "state/Dialogs.h"
#include "state/ReplaceFile.h"
#include "review/SceneCatalogue.h"
#include "review/SceneSource.h"
#include "stac/RetryRules.h"
#include "stac/StacItems.h"
#include "state/EventLoop.h"
#include "state/StepError.h"

namespace sg::download {
namespace {

using namespace texts;

constexpr const char* kBusyImageWait = "Archive busy — asking again";

// Spaces around the number are dropped, and a blank text gives no number rather than an error. So
// " 42 " gives 42, while "4 2" and "-1" throw. The limit of nine digits keeps std::stoi within a
// 32-bit int.
std::optional<int> WholeNumber(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    const std::string digits = text.substr(start, text.find_last_not_of(' ') - start + 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        throw StepError("\"" + text + "\" is not a whole number of an item");
    }
    return std::stoi(digits);
}

// RunFrame reaches the private overrides below; this class supplies what is special to STAC
// folders. An object serves one run, so the pacing flag and the time estimate start fresh each
// time.
class StacRun : public RunFrame {
public:
    StacRun(StacBatchContext& ctx, RunControl& control, EventLoop& loop, const std::string& folder)
        : RunFrame(control, loop), ctx_(ctx), view_(ctx.view), progress_(ctx.progress),
          runView_(ctx.runView), dialogs_(ctx.dialogs), folder_(folder) {}

private:
    BatchOutcome RunRange() override {
        control_.ledger.dataCentre = stac::kDataCentreName;
        catalogue_ = review::LoadStacCatalogue(folder_, ctx_.assetKey);
        // Set only after the load succeeded: NoteMissing relies on it to leave the ledger's
        // missing lists alone when there are no rows to judge.
        loaded_ = true;
        control_.ledger.gatewayVersion = catalogue_.gatewayVersion;
        const int count = static_cast<int>(catalogue_.rows.size());
        const StacRange range = StacRunRange(view_.Text(listing::ListingBox::From), view_.Text(listing::ListingBox::To),
                                             StacResumeIndex(folder_), count);
        control_.ledger.from = range.from;
        control_.ledger.to = range.to;

        std::vector<int> indexes;
        for (int index = range.from; index <= range.to; ++index) {
            // Indexes count from 1 and rows from 0, hence the subtraction; the row at position n -
            // 1 is taken to be item n. An empty range never enters the loop, so no row outside the
            // catalogue is touched.
            if (!control_.onlyMissing || catalogue_.rows[static_cast<std::size_t>(index) - 1].state ==
                                             review::FileState::Missing) {
                indexes.push_back(index);
            }
        }
        // The bar starts one below the first item, so that finishing it already shows progress:
        // for items 11 to 20 the bar runs from 10 to 20 and item 11 moves it to 11. The upper end
        // stays at 1 or more even for an empty catalogue.
        progress_.SetProgressRange(range.from > 1 ? range.from - 1 : 0, std::max(range.to, 1));
        progress_.SetProgressText("");
        RunItems(indexes, [&](std::size_t i) {
            RunOneItem(catalogue_.rows[static_cast<std::size_t>(current_) - 1]);
            // The last argument is the number of items still to come: with five indexes, the first
            // (i = 0) leaves 4.
            progress_.SetProgressText(timeLeft_.Text(current_, range.to, static_cast<int>(indexes.size() - i - 1)));
            return true;
        });
        // The order matters: RunView expects BatchEnded once the report is written, with only the
        // closing message after it.
        Finish(RunEnding::Completed);
        runView_.BatchEnded();
        dialogs_.Message(RunEndMessage(control_.ledger),
                        control_.ledger.missingInRange.empty() ? MsgIcon::None : MsgIcon::Warning);
        return BatchOutcome::Completed;
    }

    void RunOneItem(review::SceneRow& row) {
        ItemSoFar item = StartItem(row.index);
        progress_.SetStatusText(3, std::to_string(row.index));
        item.entry.image = row.image;
        // The ledger ends up in a file, so it gets the address without credentials; Fetch sends
        // the request with the full link.
        item.entry.link = AddressWithoutCredentials(row.link);
        RunItem(item, [&] { return ItemSteps(item, row); });
        switch (item.entry.outcome) {
        case ItemOutcome::Fetched:
            progress_.SetStatusText(2, kFileReceived);
            FinishItem(row);
            break;
        case ItemOutcome::Present:
            FinishItem(row);
            break;
        case ItemOutcome::Failed:
        case ItemOutcome::Refused:
            // Only items that got as far as a download are announced here; one refused for a
            // missing name or link has its reason in the ledger.
            if (item.wentForImage) Notice("Item " + std::to_string(row.index) + ": " + item.entry.reason);
            break;
        }
    }

    // Leaves its result in item.refusal or item.failure and never sets the outcome itself;
    // RunOneItem reads that from the entry once RunItem has returned. Refused is returned only for
    // items that cannot be tried at all.
    ItemClose ItemSteps(ItemSoFar& item, review::SceneRow& row) {
        if (row.image.empty()) {
            item.refusal = "Refused unsafe image name for item " + std::to_string(row.index);
            return ItemClose::Refused;
        }
        if (row.link.empty()) {
            item.refusal = "No browse image link for item " + std::to_string(row.index);
            return ItemClose::Refused;
        }
        item.path = folder_ + row.image;
        // The state dates from when the catalogue was loaded, and the file may have come or gone
        // since, so it is read again before deciding to skip.
        review::RefreshFileState(catalogue_, row);
        if (row.state == review::FileState::Present) {
            progress_.SetStatusText(2, kAlreadyLoaded);
            return ItemClose::WentThrough;
        }
        item.wentForImage = true;
        progress_.SetStatusText(2, std::string(kBeginFileDownloading) + row.image);
        std::string failure;
        const ItemOutcome outcome = Fetch(row, failure);
        if (outcome == ItemOutcome::Fetched) {
            review::RefreshFileState(catalogue_, row);
            // Only fetched items feed the estimate; skipped ones would make it far too short. The
            // time includes the pacing and busy waits spent inside Fetch.
            timeLeft_.AddFetched(loop_.WallMilliseconds() - item.startMs);
        } else if (outcome == ItemOutcome::Refused) {
            item.refusal = failure;
        } else {
            item.failure = failure;
        }
        return ItemClose::WentThrough;
    }

    // Asks for the image until it is an answer that is not busy, or the fifth
    // busy one; saves a whole JPEG.
    ItemOutcome Fetch(const review::SceneRow& row, std::string& failure) {
        const std::string shown = AddressWithoutCredentials(row.link);
        for (int busy = 0;;) {
            Pace();
            HttpAnswer answer;
            try {
                answer = ctx_.fetcher.Send(HttpRequest{row.link, "GET", "", true});
            } catch (const StepError& e) {
                loop_.Pump();  // an interrupt that cancelled the transfer ends the run here
                failure = e.what();
                return ItemOutcome::Failed;
            }
            if (stac::IsBusyStatus(answer.status)) {
                ++busy;
                // Checked before waiting, so the last busy answer fails at once: with a limit of
                // five there are at most four waits. The count is per item, as it starts anew with
                // each call.
                if (busy >= stac::kMaxBusyAnswers) {
                    failure = shown + " answered HTTP " + std::to_string(answer.status) + " " +
                              std::to_string(busy) + " times in a row";
                    return ItemOutcome::Failed;
                }
                // Retry-After may hold a number of seconds or a date, so the current time in
                // seconds goes along. Without a usable value the wait depends on how many busy
                // answers came so far.
                const std::optional<int> after =
                    stac::RetryAfterSeconds(answer.retryAfter, loop_.WallMilliseconds() / 1000);
                const int wait = after ? *after : stac::BackoffSeconds(busy);
                const std::string what =
                    std::string(kBusyImageWait) + " (HTTP " + std::to_string(answer.status) + ")";
                Wait(static_cast<std::int64_t>(wait) * 1000,
                     [&](int left) { runView_.ShowWait(CountdownText(what.c_str(), left), left); });
                // Pace would otherwise add its own wait on top: 30 seconds asked by the server
                // would become 31 at the default pace.
                requested_ = false;  // the wait spaced the requests already
                continue;
            }
            if (answer.status < 200 || answer.status > 299) {
                failure = shown + " answered HTTP " + std::to_string(answer.status);
                return ItemOutcome::Failed;
            }
            // Checked before anything is written, so an answer that is no whole JPEG leaves the
            // file at the image's name as it was. Something other than a JPEG counts as refused, a
            // damaged one as failed.
            const jpeg::JpegCheck check = jpeg::CheckJpeg(answer.body);
            if (check.state == jpeg::JpegState::NotJpeg) {
                failure = "The answer of " + shown + " is not a JPEG image" +
                          (answer.contentType.empty() ? std::string() : " (" + answer.contentType + ")");
                return ItemOutcome::Refused;
            }
            if (check.state == jpeg::JpegState::Damaged) {
                failure = "The image at " + shown + " is not a whole JPEG image (" + check.detail + ")";
                return ItemOutcome::Failed;
            }
            try {
                // The folder and the name are joined as they are, so folder_ must end with a
                // separator.
                ReplaceFile(folder_ + row.image, answer.body, ReplaceOptions::Synced());
            } catch (const StepError& e) {
                failure = e.what();
                return ItemOutcome::Failed;
            }
            return ItemOutcome::Fetched;
        }
    }

    // No request follows the one before it sooner than the pace.
    void Pace() {
        // The first request goes out at once. The flag outlives the item, so the pace also holds
        // between the last request of one item and the first of the next. A negative pace counts
        // as zero.
        if (requested_) Wait(std::lround(std::max(0.0, ctx_.paceSeconds) * 1000.0), {});
        requested_ = true;
    }

    // Lasts at least `milliseconds` (the loop's clock has whole seconds only,
    // which could cut a wait short by up to one): pauses of at most a second,
    // each followed by a pump, so that a stop or an interrupt is not kept
    // waiting. `countdown` is told the whole seconds left at each step, and 0.
    void Wait(std::int64_t milliseconds, const Countdown& countdown) {
        for (std::int64_t left = milliseconds; left > 0;) {
            // Rounded up, so that a part of a second still shows as one: 2500 ms tells 3, 2 and 1,
            // with pauses of 1000, 1000 and 500 ms, and then 0.
            if (countdown) countdown(static_cast<int>((left + 999) / 1000));
            const int step = static_cast<int>(std::min<std::int64_t>(left, 1000));
            loop_.Pause(step);
            loop_.Pump();
            left -= step;
        }
        if (countdown) countdown(0);
    }

    // The preview, the progress and the resume index of an item whose image is there.
    void FinishItem(const review::SceneRow& row) {
        // The image is already in place, so a preview that fails costs only a notice.
        if (runView_.PreviewTicked()) {
            try {
                ctx_.preview.ShowPreview();
                ctx_.preview.SetPreviewPicture(catalogue_.ImagePath(row));
            } catch (const std::exception& e) {
                Notice(e.what());
            }
        }
        progress_.SetProgressValue(row.index);
        view_.SetCountCaption(std::to_string(row.index) + " of " + std::to_string(catalogue_.rows.size()));
        // A normal run writes the index of each finished item, even one below the stored index. A
        // run for missing images only moves it forward: with 40 stored, item 12 leaves it alone
        // and item 41 replaces it. Failed and refused items never get here.
        if (!control_.onlyMissing || StacResumeIndex(folder_) < row.index) {
            try {
                ReplaceFile(folder_ + kResumeFile, std::to_string(row.index) + "\r\n", ReplaceOptions::Synced());
            } catch (const StepError& e) {
                Notice(e.what());
            }
        }
    }

    std::string ReportFolder() const override { return folder_; }

    void NoteMissing(RunLedger& ledger) override {
        // Every row is checked again on disk, and any state but Present counts as missing. With an
        // empty range such as 8 to 5 no index is inside, so all missing items go to
        // missingOutsideRange.
        if (!loaded_) return;
        for (review::SceneRow& row : catalogue_.rows) {
            review::RefreshFileState(catalogue_, row);
            if (row.state == review::FileState::Present) continue;
            const bool inside = row.index >= ledger.from && row.index <= ledger.to;
            (inside ? ledger.missingInRange : ledger.missingOutsideRange).push_back(row.index);
        }
    }

    void EndStopped() override {
        runView_.BatchEnded();
        Notice(StoppedText(current_));
    }

    // Catches only StepError, so a stop raised while the text is being shown still ends the run.
    void Notice(const std::string& text) {
        try {
            progress_.SetStatusText(2, text);
        } catch (const StepError&) {
            // The notice could not be shown: the run goes on all the same.
        }
    }

    // The context and the views are borrowed and must outlive the run.
    StacBatchContext& ctx_;
    listing::ListingView& view_;
    listing::ProgressView& progress_;
    RunView& runView_;
    Dialogs& dialogs_;
    std::string folder_;
    review::SceneCatalogue catalogue_;
    bool loaded_ = false;
    bool requested_ = false;  // a request of this run went out already
    TimeLeft timeLeft_;
};

} // namespace

// With 50 items and a resume index of 12, two empty texts give 12 to 50, and a From of "0" also
// gives 12. A From of "60" is kept, which makes the range empty instead of moving it; a To of "99"
// becomes 50. A resume index of 51 is no item, so From falls back to 1.
StacRange StacRunRange(const std::string& fromText, const std::string& toText, int resumeIndex, int count) {
    StacRange range;
    const std::optional<int> from = WholeNumber(fromText);
    const std::optional<int> to = WholeNumber(toText);
    range.from = from && *from >= 1 ? *from : resumeIndex >= 1 && resumeIndex <= count ? resumeIndex : 1;
    range.to = to && *to <= count ? *to : count;
    return range;
}

// Takes the number at the start of the file and ignores what follows, such as the line end
// FinishItem writes. A number too large for an int counts as unreadable, like a negative one.
int StacResumeIndex(const std::string& folder) {
    std::ifstream in(folder + texts::kResumeFile);
    long long index = 0;
    if (!(in >> index) || index < 0 || index > INT32_MAX) return 0;
    return static_cast<int>(index);
}

BatchOutcome RunStacBatch(StacBatchContext& ctx) {
    return BeginBatch(ctx.view, ctx.runView, ctx.dialogs, ctx.loop, ctx.control,
                      [&ctx](const std::string& folder, RunControl& control, EventLoop& loop) {
                          return StacRun(ctx, control, loop, folder).Run();
                      });
}

} // namespace sg::download
