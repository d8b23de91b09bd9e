/*
 * Elides the text to the room inside margin and indent, and paints it itself only when something
 * was cut.
 */
#include "ui/widgets/MiddleElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace sg::ui {

QString MiddleElidedLabel::ShownText() const {
    // A width of 200 with margin 4 and indent 10 leaves 182; a negative indent takes nothing.
    const int room = contentsRect().width() - 2 * margin() - (indent() > 0 ? indent() : 0);
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, room);
}

void MiddleElidedLabel::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel's own painting is skipped on this path, frame included.
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    style()->drawItemText(&painter, area, static_cast<int>(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace sg::ui
