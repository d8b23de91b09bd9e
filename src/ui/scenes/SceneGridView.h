#pragma once
// The grid of thumbnails, with the keys of judging: K keeps, R rejects, Space
// clears the mark of the selected scenes; Enter (or a double click) opens the
// current scene at full size; the arrow keys move.
#include <QListView>

#include "review/SceneRow.h"

namespace sg::ui {

class SceneGridView : public QListView {
    Q_OBJECT
public:
    explicit SceneGridView(QWidget* parent = nullptr);
    // Puts the columns in the middle of the view again (after a size change).
    void CentreColumns();
    // The room left of the first column.
    int LeftMargin() const { return viewportMargins().left(); }

signals:
    void markRequested(sg::review::Mark mark);
    void openRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The columns of the grid stand in the middle of the view.
    void resizeEvent(QResizeEvent* event) override;

};

} // namespace sg::ui
