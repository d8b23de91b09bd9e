#pragma once
// A text box for a long path: while it does not have the focus, a text wider
// than the box is shown cut out in the middle ("/home/…/scenes/"), so that both
// its beginning and its end stay visible; the tooltip always holds the whole
// text. With the focus it edits the whole text as any text box does.
#include <QLineEdit>

namespace sg::ui {

class MiddleElidedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MiddleElidedLineEdit(QWidget* parent = nullptr);

    // What the box shows while it does not have the focus.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextArea() const;
};

} // namespace sg::ui
