/*
 * Sets up a fixed icon grid and turns judging keys and double clicks into signals; it changes no
 * mark itself, so a connected receiver must do the work.
 */
#include "ui/SceneGridView.h"

#include <QKeyEvent>

namespace sg::ui {

SceneGridView::SceneGridView(QWidget* parent) : QListView(parent) {
    setObjectName("gridScenes");
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // One size for every item and layout in batches of 500 keep a long list from being measured
    // item by item and from blocking the window.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QAbstractItemView::doubleClicked, this, &SceneGridView::openRequested);
}

void SceneGridView::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, so that flag is masked out; Ctrl+R or Shift+K
    // still goes to QListView.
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
