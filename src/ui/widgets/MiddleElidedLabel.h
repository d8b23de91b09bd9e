#pragma once
// A one-line label whose text, when wider than the label, is shown cut out in
// the middle, so that its end (a count-down, a file name) stays visible. The
// label's text and its tooltip stay the whole text.
#include <QLabel>

namespace sg::ui {

class MiddleElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // What the label shows.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sg::ui
