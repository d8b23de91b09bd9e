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

signals:
    void markRequested(sg::review::Mark mark);
    void openRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace sg::ui
