#pragma once
// A tooltip that follows its text: one on screen for `widget` shows the new
// text at once (a countdown), instead of the text it opened with.
#include <QString>

class QWidget;

namespace sg::ui {

void SetLiveToolTip(QWidget* widget, const QString& text);

} // namespace sg::ui
