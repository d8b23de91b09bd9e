/*
 * Holds the catalogue and answers the views' questions about it by role. Callers name scenes by an
 * index counted from 1, while Qt rows count from 0, and Row and RowChanged convert between the
 * two. The failed and suggested scenes are sets of scene indexes kept beside the catalogue, so a
 * new catalogue leaves them as they are until their own setters are called.
 */
#include "ui/scenes/SceneListModel.h"

#include <cstdio>

#include "contactsheet/SceneLabels.h"
#include "review/SceneSuggestion.h"

namespace sg::ui {

SceneListModel::SceneListModel(QObject* parent) : QAbstractListModel(parent) {}

void SceneListModel::SetCatalogue(sg::review::SceneCatalogue catalogue) {
    beginResetModel();
    catalogue_ = std::move(catalogue);
    endResetModel();
}

const sg::review::SceneRow* SceneListModel::Row(int index) const {
    // In a catalogue of three rows, 1 to 3 are accepted and 0 and 4 give nullptr. The test for
    // less than 1 comes first, so a negative number is never cast to an unsigned one.
    if (index < 1 || static_cast<std::size_t>(index) > catalogue_.rows.size()) return nullptr;
    return &catalogue_.rows[static_cast<std::size_t>(index) - 1];
}

void SceneListModel::RowChanged(int index) {
    if (!Row(index)) return;
    const QModelIndex at = this->index(index - 1);
    emit dataChanged(at, at);
}

void SceneListModel::SetFacts(int index, const sg::review::ImageFacts& facts) {
    if (!Row(index)) return;
    catalogue_.rows[static_cast<std::size_t>(index) - 1].facts = facts;
    RowChanged(index);
}

void SceneListModel::SetFailed(std::set<int> indexes) {
    failed_ = std::move(indexes);
    // An empty catalogue has no first or last item to name in the signal.
    if (!catalogue_.rows.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

void SceneListModel::SetSuggested(std::set<int> indexes) {
    // Gathers the scenes in just one of the two sets: going from {2, 5} to {5, 7} repaints 2 and 7
    // only.
    std::set<int> changed;
    for (const int index : suggested_) {
        if (!indexes.count(index)) changed.insert(index);
    }
    for (const int index : indexes) {
        if (!suggested_.count(index)) changed.insert(index);
    }
    // Stored before the signals go out, because views answer them by asking data() again.
    suggested_ = std::move(indexes);
    for (const int index : changed) RowChanged(index);
}

int SceneListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(catalogue_.rows.size());
}

QVariant SceneListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const sg::review::SceneRow& row = catalogue_.rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(sg::contactsheet::AcquiredLabel(row));
    case Qt::ToolTipRole: {
        std::string tip = sg::contactsheet::NameLabel(row) + "\n" + sg::contactsheet::AcquiredLabel(row) + "\n" + sg::contactsheet::BrightLabel(row);
        if (const std::optional<double> usable = sg::review::UsableShare(row)) {
            char text[64];
            std::snprintf(text, sizeof text, "\ngap %.3f, usable %.3f", row.facts->gapShare, *usable);
            tip += text;
        }
        if (sg::review::SlcOffText(row) == "yes") tip += "\nSLC off: Landsat 7 after 2003-05-31";
        if (suggested_.count(row.index)) tip += "\nsuggested";
        if (Failed(row.index)) tip += "\nfailed in the last run";
        return QString::fromStdString(tip);
    }
    case SceneIndexRole:
        return row.index;
    case SceneAcquiredRole:
        return QString::fromStdString(row.acquired);
    case SceneBrightRole:
        // An invalid value keeps "not measured" apart from a measured share of 0.
        return row.facts ? QVariant(row.facts->brightShare) : QVariant();
    case SceneMarkRole:
        return static_cast<int>(row.mark);
    case SceneMissingRole:
        return row.state == sg::review::FileState::Missing;
    case SceneFailedRole:
        return Failed(row.index);
    case SceneUsableRole: {
        const std::optional<double> usable = sg::review::UsableShare(row);
        return usable ? QVariant(*usable) : QVariant();
    }
    case SceneGapRole:
        // Unlike the bright share, the gap is given only while the image file is present.
        return row.facts && row.state == sg::review::FileState::Present ? QVariant(row.facts->gapShare) : QVariant();
    case SceneSlcOffRole:
        return sg::review::SlcOffText(row) == "yes";
    case SceneSuggestedRole:
        return suggested_.count(row.index) != 0;
    default:
        return {};
    }
}

} // namespace sg::ui
