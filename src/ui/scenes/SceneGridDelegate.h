#pragma once
// Paints one scene of the grid: its thumbnail (or a placeholder for a missing,
// unreadable or not yet decoded image), its mark, a mark for a failure in the
// last run, an "SLC off" badge for a Landsat-7 scene taken after the scan
// line corrector failed, a star on a suggested scene, and under it the
// acquisition date and time, the index and the gap share.
#include <QStyledItemDelegate>

#include "ui/scenes/SceneFilterModel.h"

namespace sg::ui {
class ThumbnailLoader;

class SceneGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SceneGridDelegate(ThumbnailLoader& loader, QObject* parent = nullptr);

    void SetSide(int side) { side_ = side; }
    // The figure the second line shows beside the index: the one sorted by.
    void SetSort(SceneSort sort) { sort_ = sort; }
    int Side() const { return side_; }
    // The whole cell: the thumbnail's square and two lines of text.
    QSize CellSize() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The line under the date: the index and the figure sorted by (the gap
    // share when the order is by index or time), in whole words within `width`.
    QString SecondLine(const QModelIndex& index, const QFontMetrics& metrics, int width) const;

private:
    ThumbnailLoader& loader_;
    int side_ = 160;
    SceneSort sort_ = SceneSort::Index;
};

} // namespace sg::ui
