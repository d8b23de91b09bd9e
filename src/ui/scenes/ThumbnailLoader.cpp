#include "ui/scenes/ThumbnailLoader.h"

#include <QThread>
#include <algorithm>

#include "contactsheet/ThumbnailImage.h"
#include "review/Thumbnail.h"

namespace sg::ui {
namespace {

// Thumbnails are decoded at one of these sizes (the longer side at most), so
// moving the size slider does not start a decode at every step.
constexpr int kTiers[] = {80, 160, 320};
// Display requests older than this many are dropped: the grid has moved on.
constexpr std::size_t kMaxShown = 600;
// Enough to keep ahead of the grid; more threads only add memory (each keeps
// its own allocator arena) and take the machine from other work.
constexpr int kMaxThreads = 4;

int TierFor(int side) {
    for (int tier : kTiers) {
        if (side <= tier) return tier;
    }
    return kTiers[std::size(kTiers) - 1];
}

} // namespace

ThumbnailLoader::ThumbnailLoader(qint64 cacheBytes, QObject* parent) : QObject(parent) {
    cache_.setMaxCost(cacheBytes);
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, kMaxThreads));
}

ThumbnailLoader::~ThumbnailLoader() {
    pool_.clear();
    pool_.waitForDone();
}

void ThumbnailLoader::Start(std::vector<std::string> paths, const std::vector<bool>& measured) {
    ++generation_;
    cache_.clear();
    paths_ = std::move(paths);
    const std::size_t n = paths_.size();
    firstDone_.assign(n, 0);
    inFlight_.assign(n, 0);
    wanted_.assign(n, 0);
    unreadable_.assign(n, 0);
    refusals_.assign(n, QString());
    background_.clear();
    shown_.clear();
    remaining_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool done = paths_[i].empty() || (i < measured.size() && measured[i]);
        firstDone_[i] = done ? 1 : 0;
        if (paths_[i].empty()) continue;
        // A measured scene is decoded only when it is shown.
        if (!done) {
            background_.push_back(static_cast<int>(i) + 1);
            ++remaining_;
        }
    }
    emit remainingChanged(remaining_);
    Pump();
}

void ThumbnailLoader::Reload(int index, std::string path) {
    if (!Known(index)) return;
    const std::size_t i = static_cast<std::size_t>(index) - 1;
    cache_.remove(index);
    unreadable_[i] = 0;
    wanted_[i] = 0;
    if (!firstDone_[i]) {
        --remaining_;  // counted again below, if there is a file
        firstDone_[i] = 1;
    }
    paths_[i] = std::move(path);
    if (!paths_[i].empty()) {
        firstDone_[i] = 0;
        background_.push_front(index);
        ++remaining_;
    }
    emit remainingChanged(remaining_);
    emit thumbnailReady(index);  // the grid paints the scene anew
    Pump();
}

void ThumbnailLoader::SetSide(int side) { tier_ = TierFor(side); }

const QImage* ThumbnailLoader::Find(int index) {
    if (!Known(index)) return nullptr;
    Entry* entry = cache_.object(index);
    if (!entry || entry->tier < tier_) Want(index);
    return entry ? &entry->image : nullptr;
}

void ThumbnailLoader::Want(int index) {
    if (!Known(index) || paths_[index - 1].empty() || unreadable_[index - 1]) return;
    const Entry* entry = cache_.object(index);
    if (entry && entry->tier >= tier_) return;
    if (wanted_[index - 1]) return;  // queued, or on its way
    wanted_[index - 1] = 1;
    if (inFlight_[index - 1]) return;  // a background decode: cached when it arrives
    shown_.push_back(index);
    while (shown_.size() > kMaxShown) {
        wanted_[shown_.front() - 1] = 0;
        shown_.pop_front();
    }
    Pump();
}

bool ThumbnailLoader::Unreadable(int index) const { return Known(index) && unreadable_[index - 1]; }

QString ThumbnailLoader::Refusal(int index) const { return Known(index) ? refusals_[index - 1] : QString(); }

void ThumbnailLoader::Pump() {
    const int limit = pool_.maxThreadCount() + 1;
    while (running_ < limit) {
        int next = 0;
        bool forDisplay = false;
        while (!shown_.empty() && next == 0) {
            const int index = shown_.back();
            shown_.pop_back();
            if (!wanted_[index - 1] || inFlight_[index - 1]) continue;
            const Entry* entry = cache_.object(index);
            if (entry && entry->tier >= tier_) {
                wanted_[index - 1] = 0;
                continue;
            }
            next = index;
            forDisplay = true;
        }
        while (!background_.empty() && next == 0) {
            const int index = background_.front();
            background_.pop_front();
            if (!firstDone_[index - 1] && !inFlight_[index - 1]) next = index;
        }
        if (next == 0) return;
        Submit(next, forDisplay);
    }
}

void ThumbnailLoader::Submit(int index, bool forDisplay) {
    inFlight_[index - 1] = 1;
    ++running_;
    const std::string path = paths_[index - 1];
    const int tier = tier_;
    const unsigned generation = generation_;
    pool_.start([this, index, tier, forDisplay, path, generation] {
        const sg::review::ThumbnailResult result = sg::review::DecodeThumbnail(path, tier);
        const QImage image = result.ok ? sg::contactsheet::ThumbnailImage(result.thumbnail, QSize(tier, tier)) : QImage();
        const sg::review::ImageFacts facts = result.thumbnail.facts;
        const bool ok = result.ok;
        const QString refusal = result.refused ? QString::fromStdString(result.error) : QString();
        // Runs on the window thread; dropped with the loader if it has gone.
        QMetaObject::invokeMethod(this, [=, this] {
            if (generation != generation_) {
                --running_;
                Pump();
                return;
            }
            OnDecoded(index, tier, forDisplay, image, facts, ok, refusal);
        }, Qt::QueuedConnection);
    });
}

void ThumbnailLoader::OnDecoded(int index, int tier, bool forDisplay, const QImage& image,
                                const sg::review::ImageFacts& facts, bool ok, const QString& refusal) {
    --running_;
    inFlight_[index - 1] = 0;
    if (!firstDone_[index - 1]) {
        firstDone_[index - 1] = 1;
        --remaining_;
        emit measured(index, facts, ok);
        emit remainingChanged(remaining_);
    }
    if (!ok) unreadable_[index - 1] = 1;
    if (!refusal.isEmpty()) refusals_[index - 1] = refusal;
    if (ok && !image.isNull()) {
        const qint64 cost = std::max<qint64>(1, image.sizeInBytes());
        const bool shown = forDisplay || wanted_[index - 1];
        const Entry* old = cache_.object(index);
        const bool better = !old || old->tier < tier;
        // A background decode does not push out what the grid shows.
        if (better && (shown || cache_.totalCost() + cost <= cache_.maxCost())) {
            cache_.insert(index, new Entry{image, tier}, cost);
            wanted_[index - 1] = 0;
            emit thumbnailReady(index);
        }
    } else {
        wanted_[index - 1] = 0;
    }
    Pump();
}

} // namespace sg::ui
