#pragma once
// The grid's order and choice of scenes: sorted by index, acquisition time,
// bright share (least first) or usable share (most first), filtered to all,
// kept, rejected, unmarked, missing or suggested scenes. Ties keep index
// order; scenes without the sort key (no date, not measured yet) come last.
#include <QSortFilterProxyModel>

namespace sg::ui {

enum class SceneSort { Index, Acquired, Bright, Usable };
enum class SceneFilter { All, Kept, Rejected, Unmarked, Missing, Suggested };

class SceneFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SceneFilterModel(QObject* parent = nullptr);

    void SetSort(SceneSort sort);
    void SetFilter(SceneFilter filter);
    SceneSort Sort() const { return sort_; }
    SceneFilter Filter() const { return filter_; }

    // Sorts and filters again (after marks or facts changed).
    void Refresh();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    SceneSort sort_ = SceneSort::Index;
    SceneFilter filter_ = SceneFilter::All;
};

} // namespace sg::ui
