#include "download/StacBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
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
#include "jpeg/PngCheck.h"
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

// The format an item's image is expected in: PNG for an image named ".png",
// else JPEG.
bool ExpectsPng(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// An image whose last hop answered 401: the login of that host is missing or wrong.
std::string SignInNeededText(const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::string authority = address.substr(start, address.find_first_of("/?#", start) - start);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return "sign-in needed at " + host + " (check ~/.netrc)";
}

// What the answer's bytes are; the bytes decide, whatever the Content-Type.
enum class BytesKind { Jpeg, Png, Other };
BytesKind KindOf(const std::string& body) {
    if (jpeg::StartsAsJpeg(body)) return BytesKind::Jpeg;
    if (jpeg::StartsAsPng(body)) return BytesKind::Png;
    return BytesKind::Other;
}

class StacRun : public RunFrame {
public:
    StacRun(StacBatchContext& ctx, const listing::RangeBounds& range, RunControl& control, EventLoop& loop,
            const std::string& folder)
        : RunFrame(control, loop), ctx_(ctx), range_(range), view_(ctx.view), progress_(ctx.progress),
          runView_(ctx.runView), dialogs_(ctx.dialogs), folder_(folder) {}
    // However the run ended, "lastfile" tells the last item it finished.
    ~StacRun() override {
        try {
            if (resumeIndex_ != writtenResumeIndex_) {
                ReplaceFile(folder_ + kResumeFile, std::to_string(resumeIndex_) + "\r\n");
            }
        } catch (...) {
            // Nothing to tell it to any more: the hint stays as it was.
        }
    }
    StacRun(const StacRun&) = delete;
    StacRun& operator=(const StacRun&) = delete;

private:
    BatchOutcome RunRange() override {
        control_.ledger.dataCentre = stac::kDataCentreName;
        catalogue_ = review::LoadStacCatalogue(folder_, ctx_.assetKey);
        loaded_ = true;
        // Items skipped and items without a time are told before the run.
        for (const std::string& notice : catalogue_.notices) Notice(notice);
        control_.ledger.gatewayVersion = catalogue_.gatewayVersion;
        const int count = static_cast<int>(catalogue_.rows.size());
        const StacRange range = StacRunRange(range_.from, range_.to, StacResumeIndex(folder_), count);
        control_.ledger.from = range.from;
        control_.ledger.to = range.to;
        // A range that holds no item of the folder is no finished run.
        if (range.from > count) {
            control_.ledger.emptyRange = RangePastEndText(range.from, count);
        } else if (range.from > range.to) {
            control_.ledger.emptyRange = FromAboveToText(range.from, range.to);
        }

        std::vector<int> indexes;
        for (int index = range.from; index <= range.to; ++index) {
            if (!control_.onlyMissing || catalogue_.rows[static_cast<std::size_t>(index) - 1].state ==
                                             review::FileState::Missing) {
                indexes.push_back(index);
            }
        }
        if (ctx_.parallel != nullptr && ctx_.jobs > 1) {
            parallel_ = ctx_.parallel;
            jobs_ = std::min(ctx_.jobs, kMostJobs);
            order_ = indexes;
            laneBusy_.assign(static_cast<std::size_t>(jobs_), false);
            laneLastMs_.assign(static_cast<std::size_t>(jobs_), -1);
        }
        progress_.SetProgressRange(range.from > 1 ? range.from - 1 : 0, std::max(range.to, 1));
        progress_.SetProgressText("");
        RunItems(indexes, [&](std::size_t i) {
            RunOneItem(catalogue_.rows[static_cast<std::size_t>(current_) - 1]);
            progress_.SetProgressText(timeLeft_.Text(current_, range.to, static_cast<int>(indexes.size() - i - 1)));
            return true;
        });
        WriteResumeIndex();
        Finish(RunEnding::Completed);
        runView_.BatchEnded();
        const bool allThere = !control_.ledger.ImagesMissing() && control_.ledger.emptyRange.empty();
        dialogs_.Message(RunEndMessage(control_.ledger), allThere ? MsgIcon::None : MsgIcon::Warning);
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

    ItemClose ItemSteps(ItemSoFar& item, review::SceneRow& row) {
        if (row.image.empty()) {
            item.refusal = "Refused unsafe image name for item " + std::to_string(row.index);
            return ItemClose::Refused;
        }
        if (row.link.empty()) {
            item.refusal = row.linkProblem.empty()
                               ? "No browse image link for item " + std::to_string(row.index)
                               : "Item " + std::to_string(row.index) + " has " + row.linkProblem;
            return ItemClose::Refused;
        }
        item.path = folder_ + row.image;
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
        if (parallel_) return FetchAlongside(row, failure);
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
                if (busy >= stac::kMaxBusyAnswers) {
                    failure = shown + " answered HTTP " + std::to_string(answer.status) + " " +
                              std::to_string(busy) + " times in a row";
                    return ItemOutcome::Failed;
                }
                const std::optional<int> after =
                    stac::RetryAfterSeconds(answer.retryAfter, loop_.WallMilliseconds() / 1000);
                const int wait = after ? *after : stac::BackoffSeconds(busy);
                const std::string what =
                    std::string(kBusyImageWait) + " (HTTP " + std::to_string(answer.status) + ")";
                Wait(static_cast<std::int64_t>(wait) * 1000,
                     [&](int left) { runView_.ShowWait(CountdownText(what.c_str(), left), left); });
                requested_ = false;  // the wait spaced the requests already
                continue;
            }
            return Judge(row, answer, failure);
        }
    }

    // An answer that is not busy: the status, the image check, the whole-file write.
    ItemOutcome Judge(const review::SceneRow& row, const HttpAnswer& answer, std::string& failure) {
        const std::string shown = AddressWithoutCredentials(row.link);
        if (answer.status == 401) {
            failure = SignInNeededText(answer.address.empty() ? row.link : answer.address);
            return ItemOutcome::Failed;
        }
        if (answer.status < 200 || answer.status > 299) {
            failure = shown + " answered HTTP " + std::to_string(answer.status);
            return ItemOutcome::Failed;
        }
        if (const auto verdict = CheckBrowseImage(row.image, answer, shown)) {
            failure = verdict->reason;
            return verdict->outcome;
        }
        try {
            ReplaceFile(folder_ + row.image, answer.body, ReplaceOptions::Synced());
        } catch (const StepError& e) {
            failure = e.what();
            return ItemOutcome::Failed;
        }
        return ItemOutcome::Fetched;
    }

    // No request follows the one before it sooner than the pace.
    void Pace() {
        // The first request goes out at once. The flag outlives the item, so the pace also holds
        // between the last request of one item and the first of the next. A negative pace counts
        // as zero.
        if (requested_) Wait(std::lround(std::max(0.0, ctx_.paceSeconds) * 1000.0), {});
        requested_ = true;
    }

    void Wait(std::int64_t milliseconds, const Countdown& countdown) { WaitMilliseconds(loop_, milliseconds, countdown); }

    // The preview, the progress and the resume index of an item whose image is there.
    void FinishItem(const review::SceneRow& row) {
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
        if (!control_.onlyMissing || std::max(resumeIndex_, StacResumeIndex(folder_)) < row.index) {
            resumeIndex_ = row.index;
            // A hint for the next run, not worth a sync of its own: rewritten
            // at most once a second, and at the end of the run.
            const std::int64_t now = loop_.WallMilliseconds();
            if (resumeWrittenMs_ < 0 || now - resumeWrittenMs_ >= kResumeRewriteMs) WriteResumeIndex();
        }
    }

    void WriteResumeIndex() {
        if (resumeIndex_ == writtenResumeIndex_) return;
        try {
            ReplaceFile(folder_ + kResumeFile, std::to_string(resumeIndex_) + "\r\n");
            writtenResumeIndex_ = resumeIndex_;
            resumeWrittenMs_ = loop_.WallMilliseconds();
        } catch (const StepError& e) {
            Notice(e.what());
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
        WriteResumeIndex();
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


    // ---- Side by side (jobs > 1) ----
    // The items' transfers start ahead of the item under way, in index order,
    // up to `jobs` at once over as many lanes (a lane: one transfer at a time,
    // its requests at least the pace apart); each item still ends in its turn,
    // so outcomes, ledger, progress and "lastfile" go as one at a time.
    struct Ahead {
        int ticket = 0;        // 0: not started (again) yet
        int lane = -1;
        int busy = 0;          // busy answers so far
        bool done = false;
        bool answered = false;
        HttpAnswer answer;
        std::string failure;
    };
    struct Host {
        int limit = 1;               // transfers to it at once
        int running = 0;
        std::int64_t pausedUntil = 0;
    };

    static std::string HostOf(const std::string& address) {
        const std::size_t scheme = address.find("://");
        const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
        std::string authority = address.substr(start, address.find_first_of("/?#", start) - start);
        const std::size_t at = authority.rfind('@');
        if (at != std::string::npos) authority.erase(0, at + 1);
        return authority;
    }

    bool WantsFetch(review::SceneRow& row) {
        if (row.image.empty() || row.link.empty()) return false;
        review::RefreshFileState(catalogue_, row);
        return row.state != review::FileState::Present;
    }

    // Starts what may start now: the next items in order, while lanes are
    // free and their pace is kept, and their host is not paused or full.
    void StartAhead() {
        const std::int64_t now = loop_.WallMilliseconds();
        const std::int64_t pace = std::lround(std::max(0.0, ctx_.paceSeconds) * 1000.0);
        int held = 0;
        for (const auto& [index, ahead] : ahead_) held += ahead.ticket != 0 || ahead.done;
        for (; nextAhead_ < order_.size() || !retry_.empty();) {
            if (held >= 2 * jobs_) return;  // answers kept waiting for their turn
            int index = 0;
            const bool again = !retry_.empty();
            if (again) {
                index = retry_.front();
            } else {
                index = order_[nextAhead_];
                review::SceneRow& row = catalogue_.rows[static_cast<std::size_t>(index) - 1];
                if (!WantsFetch(row)) {
                    ++nextAhead_;
                    continue;
                }
            }
            const review::SceneRow& row = catalogue_.rows[static_cast<std::size_t>(index) - 1];
            Host& host = Hosts(row.link);
            if (now < host.pausedUntil || host.running >= host.limit) return;
            int lane = -1;
            for (int i = 0; i < jobs_; ++i) {
                if (!laneBusy_[static_cast<std::size_t>(i)] &&
                    (laneLastMs_[static_cast<std::size_t>(i)] < 0 || now - laneLastMs_[static_cast<std::size_t>(i)] >= pace)) {
                    lane = i;
                    break;
                }
            }
            if (lane < 0) return;
            Ahead& ahead = ahead_[index];
            ahead.ticket = parallel_->Start(HttpRequest{row.link, "GET", "", true});
            ahead.lane = lane;
            tickets_[ahead.ticket] = index;
            laneBusy_[static_cast<std::size_t>(lane)] = true;
            laneLastMs_[static_cast<std::size_t>(lane)] = now;
            ++host.running;
            ++held;
            if (again) {
                retry_.erase(retry_.begin());
            } else {
                ++nextAhead_;
            }
        }
    }

    // The countdown of a busy host's pause, as one at a time shows it: the
    // whole seconds until the last paused host may be asked again, each change
    // told, and 0 once the pause is over.
    void TellPause() {
        const std::int64_t now = loop_.WallMilliseconds();
        std::int64_t until = now;
        for (const auto& [name, host] : hosts_) until = std::max(until, host.pausedUntil);
        const int left = static_cast<int>((until - now + 999) / 1000);
        if (left == pauseShown_ || (left == 0 && pauseShown_ < 0)) return;
        runView_.ShowWait(CountdownText(busyWhat_.c_str(), left), left);
        pauseShown_ = left > 0 ? left : -1;
    }

    Host& Hosts(const std::string& link) {
        auto [it, added] = hosts_.try_emplace(HostOf(link));
        if (added) it->second.limit = jobs_;
        return it->second;
    }

    // The time until something may start that cannot now: a lane's pace or a
    // host's pause; at most kStopLookMs, so a stop is seen at once.
    int NextWakeMs() const {
        const std::int64_t now = loop_.WallMilliseconds();
        std::int64_t wake = kStopLookMs;
        const std::int64_t pace = std::lround(std::max(0.0, ctx_.paceSeconds) * 1000.0);
        for (std::size_t i = 0; i < laneLastMs_.size(); ++i) {
            // Only a pace still to run out wakes it sooner; a free lane alone does not.
            if (!laneBusy_[i] && laneLastMs_[i] >= 0 && laneLastMs_[i] + pace > now) {
                wake = std::min(wake, laneLastMs_[i] + pace - now);
            }
        }
        for (const auto& [name, host] : hosts_) {
            if (host.pausedUntil > now) wake = std::min(wake, host.pausedUntil - now);
        }
        return static_cast<int>(std::max<std::int64_t>(wake, 1));
    }

    void Take(TransferEnd& end) {
        const auto found = tickets_.find(end.ticket);
        if (found == tickets_.end()) return;
        const int index = found->second;
        tickets_.erase(found);
        Ahead& ahead = ahead_[index];
        const review::SceneRow& row = catalogue_.rows[static_cast<std::size_t>(index) - 1];
        Host& host = Hosts(row.link);
        --host.running;
        laneBusy_[static_cast<std::size_t>(ahead.lane)] = false;
        ahead.ticket = 0;
        if (end.answered && stac::IsBusyStatus(end.answer.status)) {
            ++ahead.busy;
            if (ahead.busy < stac::kMaxBusyAnswers) {
                // Every transfer to the host waits, and fewer go to it from now on.
                const std::int64_t now = loop_.WallMilliseconds();
                const std::optional<int> after = stac::RetryAfterSeconds(end.answer.retryAfter, now / 1000);
                const int wait = after ? *after : stac::BackoffSeconds(ahead.busy);
                host.pausedUntil = std::max(host.pausedUntil, now + static_cast<std::int64_t>(wait) * 1000);
                host.limit = std::max(1, host.limit / 2);
                const std::string what =
                    std::string(kBusyImageWait) + " (HTTP " + std::to_string(end.answer.status) + ")";
                busyWhat_ = what;
                TellPause();
                retry_.insert(std::upper_bound(retry_.begin(), retry_.end(), index), index);
                return;
            }
            ahead.failure = AddressWithoutCredentials(row.link) + " answered HTTP " +
                            std::to_string(end.answer.status) + " " + std::to_string(ahead.busy) + " times in a row";
            ahead.answered = false;
            ahead.done = true;
            return;
        }
        ahead.done = true;
        ahead.answered = end.answered;
        ahead.answer = std::move(end.answer);
        ahead.failure = std::move(end.failure);
    }

    ItemOutcome FetchAlongside(const review::SceneRow& row, std::string& failure) {
        try {
            for (;;) {
                StartAhead();
                const auto found = ahead_.find(row.index);
                if (found != ahead_.end() && found->second.done) {
                    Ahead ahead = std::move(found->second);
                    ahead_.erase(found);
                    if (!ahead.answered) {
                        failure = ahead.failure;
                        return ItemOutcome::Failed;
                    }
                    return Judge(row, ahead.answer, failure);
                }
                if (found == ahead_.end() && ahead_.find(row.index) == ahead_.end() &&
                    std::find(retry_.begin(), retry_.end(), row.index) == retry_.end() &&
                    std::find(order_.begin() + static_cast<std::ptrdiff_t>(nextAhead_), order_.end(), row.index) == order_.end()) {
                    // Passed over as present when the run looked ahead, but missing now.
                    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(nextAhead_), row.index);
                    continue;
                }
                for (TransferEnd& end : parallel_->Run(NextWakeMs())) Take(end);
                TellPause();
                loop_.Pump();  // a stop or an interrupt ends the run here
            }
        } catch (...) {
            parallel_->CancelAll();
            throw;
        }
    }

    ParallelFetcher* parallel_ = nullptr;
    int jobs_ = 1;
    std::vector<int> order_;              // the items of the run, in order
    std::size_t nextAhead_ = 0;           // the next of order_ to look at
    std::vector<int> retry_;              // items to ask again after a busy answer, in order
    std::map<int, Ahead> ahead_;          // by index
    std::map<int, int> tickets_;          // ticket to index
    std::map<std::string, Host> hosts_;
    std::vector<bool> laneBusy_;
    std::vector<std::int64_t> laneLastMs_;
    std::string busyWhat_;  // what the pause of a busy host is told as
    int pauseShown_ = -1;   // the seconds of it last told (-1: none going)

    StacBatchContext& ctx_;
    const listing::RangeBounds range_;
    listing::ListingView& view_;
    listing::ProgressView& progress_;
    RunView& runView_;
    Dialogs& dialogs_;
    std::string folder_;
    review::SceneCatalogue catalogue_;
    bool loaded_ = false;
    bool requested_ = false;  // a request of this run went out already
    int resumeIndex_ = 0;          // what "lastfile" is to hold (0: nothing to write)
    int writtenResumeIndex_ = 0;   // what this run last wrote to it
    std::int64_t resumeWrittenMs_ = -1;
    TimeLeft timeLeft_;
};

} // namespace

std::optional<ImageVerdict> CheckBrowseImage(const std::string& imageName, const HttpAnswer& answer,
                                             const std::string& shown) {
    const bool png = ExpectsPng(imageName);
    const char* expected = png ? "PNG" : "JPEG";
    const std::string type = answer.contentType.empty() ? std::string() : " (" + answer.contentType + ")";
    const BytesKind kind = KindOf(answer.body);
    if (kind == BytesKind::Other) {
        return ImageVerdict{ItemOutcome::Refused, "The answer of " + shown + " is not a " + expected + " image" + type};
    }
    if ((kind == BytesKind::Png) != png) {
        const char* found = kind == BytesKind::Png ? "PNG" : "JPEG";
        return ImageVerdict{ItemOutcome::Refused, "The answer of " + shown + " is a " + found + " image, not the " +
                                                        expected + " its asset names" + type};
    }
    if (png) {
        const jpeg::PngCheck check = jpeg::CheckPng(answer.body);
        switch (check.state) {
        case jpeg::PngState::Whole:
            return std::nullopt;
        case jpeg::PngState::TooLarge:
            return ImageVerdict{ItemOutcome::Refused, "The image at " + shown + " is refused: " + check.detail};
        case jpeg::PngState::Damaged:
        case jpeg::PngState::NotPng:
            break;
        }
        return ImageVerdict{ItemOutcome::Failed, "The image at " + shown + " is not a whole PNG image (" + check.detail + ")"};
    }
    const jpeg::JpegCheck check = jpeg::CheckJpeg(answer.body);
    switch (check.state) {
    case jpeg::JpegState::Whole:
        return std::nullopt;
    case jpeg::JpegState::TooLarge:
        return ImageVerdict{ItemOutcome::Refused, "The image at " + shown + " is refused: " + check.detail};
    case jpeg::JpegState::Damaged:
    case jpeg::JpegState::NotJpeg:
        break;
    }
    return ImageVerdict{ItemOutcome::Failed, "The image at " + shown + " is not a whole JPEG image (" + check.detail + ")"};
}


StacRange StacRunRange(const listing::RangeBound& fromBound, const listing::RangeBound& toBound, int resumeIndex,
                       int count) {
    StacRange range;
    const std::optional<int> from = fromBound.WholeNumber();
    const std::optional<int> to = toBound.WholeNumber();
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

BatchOutcome RunStacBatch(StacBatchContext& ctx, const listing::RangeBounds& range) {
    return BeginBatch(ctx.view, ctx.runView, ctx.dialogs, ctx.loop, ctx.control,
                      [&ctx, &range](const std::string& folder, RunControl& control, EventLoop& loop) {
                          return StacRun(ctx, range, control, loop, folder).Run();
                      });
}

} // namespace sg::download
