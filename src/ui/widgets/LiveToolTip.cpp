/*
 * Stores the text, then updates a tip already on screen, provided the pointer is over this widget;
 * an empty text hides it.
 */
#include "ui/widgets/LiveToolTip.h"

#include <QCursor>
#include <QToolTip>
#include <QWidget>

namespace sg::ui {

void SetLiveToolTip(QWidget* widget, const QString& text) {
    widget->setToolTip(text);
    if (QToolTip::isVisible() && widget->underMouse()) {
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(QCursor::pos(), text, widget);
        }
    }
}

} // namespace sg::ui
