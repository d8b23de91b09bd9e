#pragma once
// Esc closes a window of its own as it closes a dialog.
class QWidget;

namespace sg::ui {

void CloseOnEscape(QWidget* window);

} // namespace sg::ui
