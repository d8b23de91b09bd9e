#include "ui/main/AboutTab.h"

#include <QGroupBox>
#include <QLabel>

#include "ui/widgets/ClickableLabel.h"
#include "qtshared/ProgramIcon.h"
#include "ui/main/WidgetMaking.h"

namespace sg::ui {

AboutTab::AboutTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tabAboutHelp");

    Image1 = MakeLabel(this, "Image1", QString(), {6, 4, 100, 100});
    Image1->setPixmap(ProgramPicture(100));

    lblVersion = new ClickableLabel(this);
    Place(lblVersion, "lblVersion", {6, 108, 100, 22});
    lblVersion->setAlignment(Qt::AlignCenter);
    lblVersion->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblVersion->setAutoFillBackground(true);
    QPalette palette = lblVersion->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblVersion->setPalette(palette);
    QFont font = lblVersion->font();
    font.setBold(true);
    font.setUnderline(true);
    lblVersion->setFont(font);
    lblVersion->setCursor(Qt::PointingHandCursor);

    Frame1 = new QGroupBox("About", this);
    Place(Frame1, "Frame1", {110, 0, 236, 50});
    lblAbout = MakeLabel(Frame1, "lblAbout", "Space images downloading facilitation", {8, 15, 224, 15});
    lblBugs = MakeLabel(Frame1, "lblBugs", QString("Bugs and Comments - ") + kContactAddress, {8, 31, 224, 15});

    Frame2 = new QGroupBox("Little Help", this);
    Place(Frame2, "Frame2", {110, 50, 236, 84});
    lblHelp = MakeLabel(Frame2, "lblHelp",
                        "Create Query, don't forget to choose directory where query file will be placed, "
                        "change this directory if you don't want your downloaded graphic to placed there too.",
                        {8, 19, 224, 62});
    lblHelp->setWordWrap(true);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace sg::ui
