#pragma once
// An address that is too wide for its cell goes on in a further line, broken
// after a dot, a slash, a colon or a hyphen where it can, so that the whole
// address is always shown. The label's text stays the address itself.
#include <QLabel>

namespace sg::ui {

class AddressLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The address with a line break wherever one is needed to fit the width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sg::ui
