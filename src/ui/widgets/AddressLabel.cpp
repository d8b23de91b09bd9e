/*
 * Breaks a text that is too wide into lines at punctuation and paints those lines, while text()
 * stays unbroken; when no break was put in, QLabel paints as usual.
 */
#include "ui/widgets/AddressLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace sg::ui {

namespace {
bool BreaksAfter(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('-');
}
} // namespace

QString AddressLabel::ShownText() const {
    const QFontMetrics metrics(font());
    const int width = contentsRect().width();
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= width) return whole;
    QString shown;
    QString line;
    QString piece;
    auto place = [&](const QString& next) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + next) > width) {
            shown += line + QLatin1Char('\n');
            line.clear();
        }
        line += next;
    };
    for (const QChar c : whole) {
        piece += c;
        if (BreaksAfter(c)) {
            place(piece);
            piece.clear();
        }
    }
    // What follows the last break character is still unplaced here.
    if (!piece.isEmpty()) place(piece);
    return shown + line;
}

void AddressLabel::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // A piece still too wide for one line is broken anywhere.
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, shown);
}

} // namespace sg::ui
