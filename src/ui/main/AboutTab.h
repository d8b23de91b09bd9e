#pragma once
// Tab "About+Help" of SSTab1: the picture, the version label (a link to the
// program's web page) and the two frames of text.
#include <QWidget>

class QGroupBox;
class QLabel;

namespace sg::ui {
class ClickableLabel;

inline constexpr const char* kContactAddress = "bugs@example.org";

class AboutTab : public QWidget {
public:
    explicit AboutTab(QWidget* parent = nullptr);

    QLabel* Image1;
    ClickableLabel* lblVersion;
    QGroupBox* Frame1;
    QLabel* lblAbout;
    QLabel* lblBugs;
    QGroupBox* Frame2;
    QLabel* lblHelp;
};

} // namespace sg::ui
