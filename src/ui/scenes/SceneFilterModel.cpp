/*
 * Orders and thins the scenes for the grid, reading what it needs through the source model's
 * roles. A new sort or filter goes through Refresh, which applies both again; a change in the
 * source's data alone neither moves nor hides a row until then.
 */
#include "ui/scenes/SceneFilterModel.h"

#include "review/SceneRow.h"
#include "ui/scenes/SceneListModel.h"

namespace sg::ui {

SceneFilterModel::SceneFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // Facts arrive while thumbnails load; the grid must not shuffle under the
    // user's eyes with each one, so sorting runs again only when asked.
    setDynamicSortFilter(false);
    // Names column 0 as the sort column; without one, Qt keeps the source order and lessThan is
    // not used.
    sort(0);
}

void SceneFilterModel::SetSort(SceneSort sort) {
    sort_ = sort;
    Refresh();
}

void SceneFilterModel::SetFilter(SceneFilter filter) {
    filter_ = filter;
    Refresh();
}

void SceneFilterModel::Refresh() {
    // Drops the row mapping, so that filterAcceptsRow judges the rows afresh before they are put
    // in order.
    invalidate();
    sort(0);
}

bool SceneFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex at = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto mark = static_cast<sg::review::Mark>(at.data(SceneMarkRole).toInt());
    switch (filter_) {
    case SceneFilter::All: return true;
    case SceneFilter::Kept: return mark == sg::review::Mark::Keep;
    case SceneFilter::Rejected: return mark == sg::review::Mark::Reject;
    case SceneFilter::Unmarked: return mark == sg::review::Mark::None;
    case SceneFilter::Missing: return at.data(SceneMissingRole).toBool();
    case SceneFilter::Suggested: return at.data(SceneSuggestedRole).toBool();
    }
    return true;
}

// Written for ascending order, the default of sort(0); descending would also turn round the places
// of ties and scenes without a key.
bool SceneFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int leftIndex = left.data(SceneIndexRole).toInt(), rightIndex = right.data(SceneIndexRole).toInt();
    if (sort_ == SceneSort::Acquired) {
        const QString a = left.data(SceneAcquiredRole).toString(), b = right.data(SceneAcquiredRole).toString();
        // Exactly one has no date: left comes first if the right one is empty.
        if (a.isEmpty() != b.isEmpty()) return b.isEmpty();
        if (a != b) return a < b;  // ISO 8601 texts sort as times
    } else if (sort_ == SceneSort::Bright) {
        const QVariant a = left.data(SceneBrightRole), b = right.data(SceneBrightRole);
        // An invalid value means there is no measurement. Two invalid or two equal values fall
        // through to the index.
        if (a.isValid() != b.isValid()) return a.isValid();
        if (a.isValid() && a.toDouble() != b.toDouble()) return a.toDouble() < b.toDouble();
    } else if (sort_ == SceneSort::Usable) {
        const QVariant a = left.data(SceneUsableRole), b = right.data(SceneUsableRole);
        if (a.isValid() != b.isValid()) return a.isValid();
        // Turned round so that 0.9 comes before 0.4.
        if (a.isValid() && a.toDouble() != b.toDouble()) return a.toDouble() > b.toDouble();
    }
    return leftIndex < rightIndex;
}

} // namespace sg::ui
