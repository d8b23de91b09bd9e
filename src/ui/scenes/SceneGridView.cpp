/*
 * Sets up an icon list as a wrapping grid of equal cells, keeps its columns centred, and turns key
 * presses and double clicks into signals. It changes no marks and opens nothing itself; that is
 * left to whoever connects. A resize recentres the columns, but a new grid size needs a call of
 * CentreColumns.
 */
#include "ui/scenes/SceneGridView.h"

#include <QKeyEvent>
#include <QPalette>
#include <algorithm>

namespace sg::ui {

SceneGridView::SceneGridView(QWidget* parent) : QListView(parent) {
    setObjectName("gridScenes");
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QAbstractItemView::doubleClicked, this, &SceneGridView::openRequested);
    // The room beside the centred columns looks like the rest of the grid.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    setAutoFillBackground(true);
}

void SceneGridView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    CentreColumns();
}

void SceneGridView::CentreColumns() {
    const int cell = gridSize().width();
    if (cell <= 0) return;
    // The width the items may use, once the margins are taken off again.
    const QMargins margins = viewportMargins();
    // With 1000 pixels and cells of 180, five columns leave a margin of 50 and a viewport of 950;
    // adding the 50 back gives 1000 again, so repeated calls settle.
    const int room = viewport()->width() + margins.left() + margins.right();
    const int columns = std::max(1, room / cell);
    const int left = std::max(0, (room - columns * cell) / 2);
    // New margins resize the viewport, so an unchanged value is not set again.
    if (left != margins.left()) setViewportMargins(left, 0, 0, 0);
}

void SceneGridView::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, which must not count as a modifier here.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain) {
        switch (event->key()) {
        case Qt::Key_K: emit markRequested(sg::review::Mark::Keep); return;
        case Qt::Key_R: emit markRequested(sg::review::Mark::Reject); return;
        case Qt::Key_Space: emit markRequested(sg::review::Mark::None); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (currentIndex().isValid()) emit openRequested(currentIndex());
            return;
        default: break;
        }
    }
    QListView::keyPressEvent(event);
}

} // namespace sg::ui
