#pragma once
// The scenes of a working folder as a list model: one item per row of the
// catalogue, in index order, with the facts the grid shows and sorts by.
#include <QAbstractListModel>
#include <set>

#include "review/SceneCatalogueData.h"

namespace sg::ui {

enum SceneRole {
    SceneIndexRole = Qt::UserRole + 1,  // int, counted from 1
    SceneAcquiredRole,                  // QString "YYYY-MM-DDTHH:MM:SS", or empty
    SceneBrightRole,                    // double 0..1, or an invalid QVariant when not measured
    SceneMarkRole,                      // int of sg::review::Mark
    SceneMissingRole,                   // bool
    SceneFailedRole,                    // bool: the item failed in the last run
    SceneUsableRole,                    // double 0..1, or an invalid QVariant when not measured
    SceneGapRole,                       // double 0..1, or an invalid QVariant when not measured
    SceneSlcOffRole,                    // bool: a Landsat-7 scene taken with the scan line corrector off
    SceneSuggestedRole,                 // bool: the suggested scene of its period
};

class SceneListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SceneListModel(QObject* parent = nullptr);

    void SetCatalogue(sg::review::SceneCatalogue catalogue);
    const sg::review::SceneCatalogue& Catalogue() const { return catalogue_; }
    sg::review::SceneCatalogue& Catalogue() { return catalogue_; }
    // The row of a scene index, nullptr outside the catalogue.
    const sg::review::SceneRow* Row(int index) const;

    // Tell that a row's facts or mark changed (by scene index).
    void RowChanged(int index);
    void SetFacts(int index, const sg::review::ImageFacts& facts);
    void SetFailed(std::set<int> indexes);
    bool Failed(int index) const { return failed_.count(index) != 0; }
    // The suggested scenes (SuggestedScenes); tells the rows that changed.
    void SetSuggested(std::set<int> indexes);
    const std::set<int>& Suggested() const { return suggested_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    sg::review::SceneCatalogue catalogue_;
    std::set<int> failed_;
    std::set<int> suggested_;
};

} // namespace sg::ui
