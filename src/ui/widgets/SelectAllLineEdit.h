#pragma once
// A text box that selects its whole text whenever it receives the focus, also
// by a mouse click (the click does not undo the selection).
#include <QLineEdit>

namespace sg::ui {

class SelectAllLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool keepSelectionOnPress_ = false;
};

} // namespace sg::ui
