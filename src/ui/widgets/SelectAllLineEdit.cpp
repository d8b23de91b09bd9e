/*
 * Selects the whole text whenever focus arrives, and keeps the click that brought it from clearing
 * that selection.
 */
#include "ui/widgets/SelectAllLineEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace sg::ui {

void SelectAllLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
    // Qt sends the focus event before the press that caused it, so mousePressEvent finds this set.
    keepSelectionOnPress_ = event->reason() == Qt::MouseFocusReason;
}

void SelectAllLineEdit::mousePressEvent(QMouseEvent* event) {
    if (keepSelectionOnPress_ && event->button() == Qt::LeftButton) {
        // The press that brought the focus: keep the whole text selected.
        keepSelectionOnPress_ = false;
        // QLineEdit would place the cursor and drop the selection.
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void SelectAllLineEdit::mouseMoveEvent(QMouseEvent* event) {
    keepSelectionOnPress_ = false;
    QLineEdit::mouseMoveEvent(event);
}

} // namespace sg::ui
