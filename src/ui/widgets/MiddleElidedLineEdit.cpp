/*
 * Paints a shortened text in the style's own panel while the box is idle, and leaves every other
 * case to QLineEdit. The text itself is never altered, so editing and text() see it whole.
 */
#include "ui/widgets/MiddleElidedLineEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace sg::ui {

namespace {
// The room QLineEdit leaves between its contents rectangle and its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
} // namespace

MiddleElidedLineEdit::MiddleElidedLineEdit(QWidget* parent) : QLineEdit(parent) {
    // The tooltip holds the whole text, whoever sets it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& whole) {
        setToolTip(whole);
        update();
    });
}

QRect MiddleElidedLineEdit::TextArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins());
    // Follows QLineEdit's own inset, so the text does not shift when focus comes or goes: a
    // contents width of 200 without text margins leaves 196.
    return area.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

QString MiddleElidedLineEdit::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextArea().width());
}

void MiddleElidedLineEdit::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    // Editing needs the real text under the cursor, and in the other echo modes painting the text
    // here would reveal a password.
    if (hasFocus() || shown == text() || echoMode() != QLineEdit::Normal) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(TextArea(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace sg::ui
