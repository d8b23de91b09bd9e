/*
 * Ties Esc to QWidget::close through a shortcut the window owns, so its closeEvent still has its
 * say.
 */
#include "ui/widgets/CloseOnEscape.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace sg::ui {

void CloseOnEscape(QWidget* window) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

} // namespace sg::ui
