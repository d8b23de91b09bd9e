#pragma once
// Thumbnails of a folder's scenes, decoded on worker threads and kept in a
// cache bounded in bytes. Every present scene is decoded once in the
// background (that measures it); what the grid shows is decoded first. A
// thumbnail pushed out of the cache is decoded again when it is shown again.
// Lives on the window thread; its signals arrive there.
#include <QCache>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <deque>
#include <string>
#include <vector>

#include "review/SceneRow.h"

namespace sg::ui {

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultCacheBytes = 64ll << 20;

    explicit ThumbnailLoader(qint64 cacheBytes = kDefaultCacheBytes, QObject* parent = nullptr);
    ~ThumbnailLoader() override;  // waits for the decodes in progress

    // The image file of each scene (index i at paths[i - 1]; empty: nothing to
    // load) and whether it is measured already. Drops what an earlier start held.
    void Start(std::vector<std::string> paths, const std::vector<bool>& measured);
    // A scene's image file came, went or changed: `path` (empty: none) is
    // decoded anew, and measured again.
    void Reload(int index, std::string path);
    // The size the grid shows thumbnails at; larger ones are decoded for it.
    void SetSide(int side);
    int DecodeSide() const { return tier_; }

    // The cached thumbnail of a scene, possibly smaller than the grid wants;
    // nullptr when there is none yet. Asks for a decode when there is none or
    // it is too small.
    const QImage* Find(int index);
    // Decode this scene's thumbnail soon (it is being shown).
    void Want(int index);
    bool Unreadable(int index) const;
    // Why an unreadable scene was refused from its header without decoding
    // (too large: the reason names its size); empty when it was not.
    QString Refusal(int index) const;

    // Present scenes whose first decode has not ended.
    int Remaining() const { return remaining_; }
    qint64 CachedBytes() const { return cache_.totalCost(); }
    qint64 CacheLimit() const { return cache_.maxCost(); }

signals:
    void thumbnailReady(int index);
    // A scene's first decode ended: its facts, or ok == false when it is not a readable JPEG or PNG.
    void measured(int index, sg::review::ImageFacts facts, bool ok);
    void remainingChanged(int remaining);

private:
    struct Entry {
        QImage image;
        int tier = 0;
    };
    void Pump();
    void Submit(int index, bool forDisplay);
    void OnDecoded(int index, int tier, bool forDisplay, const QImage& image,
                   const sg::review::ImageFacts& facts, bool ok, const QString& refusal);
    bool Known(int index) const { return index >= 1 && static_cast<std::size_t>(index) <= paths_.size(); }

    QThreadPool pool_;
    QCache<int, Entry> cache_;  // cost in bytes
    std::vector<std::string> paths_;
    std::vector<char> firstDone_, inFlight_, wanted_, unreadable_;
    std::vector<QString> refusals_;  // per scene: why it was refused, if it was
    std::deque<int> background_;  // first decodes still to start, in index order
    std::deque<int> shown_;       // wanted for display, newest last
    int running_ = 0;
    int remaining_ = 0;
    int tier_ = 160;
    unsigned generation_ = 0;     // a new start leaves old results unused
};

} // namespace sg::ui
