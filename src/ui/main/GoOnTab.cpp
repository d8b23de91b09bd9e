#include "ui/main/GoOnTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "download/StacFolderIntake.h"
#include "listing/DataCentreTable.h"
#include "ui/widgets/MiddleElidedLineEdit.h"
#include "ui/main/WidgetMaking.h"

namespace sg::ui {

GoOnTab::GoOnTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tabGoOn");

    // Left column.
    txtWorkFolder = new MiddleElidedLineEdit("Working Dir", this);
    Place(txtWorkFolder, "txtWorkFolder", {6, 6, 188, 21});
    cmdBrowse = MakeButton(this, "cmdBrowse", "...", {198, 6, 26, 21});
    Label5 = MakeLabel(this, "Label5", "Files downloaded", {6, 32, 106, 19});
    Label5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CountTxt = MakeLabel(this, "CountTxt", "0 of 0", {116, 32, 108, 19});
    CountTxt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CountTxt->setAlignment(Qt::AlignCenter);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(6, 55, 218, 12);

    chkShow = MakeCheckBox(this, "chkShow", "Show image in separate window", {6, 68, 220, 17});
    chkEnlargeWebbrowser = MakeCheckBox(this, "chkEnlargeWebbrowser", "Enlarge Webbrowser window", {6, 86, 220, 17});

    // Bottom row.
    cmdBegin = MakeButton(this, "cmdBegin", "Begin", {6, 109, 60, 23});
    cmdBegin->setDefault(true);
    cmdCancel = MakeButton(this, "cmdCancel", "Cancel", {70, 109, 60, 23});
    lblWarning = MakeLabel(this, "lblWarning", "!", {134, 104, 14, 33});
    QFont warningFont = lblWarning->font();
    warningFont.setPointSizeF(19.5);
    lblWarning->setFont(warningFont);
    QPalette warningPalette = lblWarning->palette();
    warningPalette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblWarning->setPalette(warningPalette);
    lblWarning->setAlignment(Qt::AlignCenter);
    lblGatewayVer = MakeLabel(this, "lblGatewayVer", "EOS Gateway Ver: ", {152, 111, 190, 19});

    // Right column.
    lbl123 = MakeLabel(this, "lbl123", "Which images...", {232, 4, 112, 17});
    lbl123->setAlignment(Qt::AlignCenter);
    Label11 = MakeLabel(this, "Label11", "From:", {232, 24, 38, 21});
    txtFrom = MakeLineEdit(this, "txtFrom", QString(), {272, 24, 72, 21});
    Label12 = MakeLabel(this, "Label12", "To:", {232, 48, 38, 21});
    txtTo = MakeLineEdit(this, "txtTo", QString(), {272, 48, 72, 21});
    Label13 = MakeLabel(this, "Label13", "Work server:", {232, 70, 112, 17});

    cmbServer = new QComboBox(this);
    cmbServer->setObjectName("cmbServer");
    for (int position = 0; position <= sg::kUndeterminedPosition; ++position) {
        cmbServer->addItem(QString::fromLatin1(sg::ServerName(position)));
    }
    static_assert(sg::kStacServerIndex == sg::kUndeterminedPosition + 1);
    cmbServer->addItem("STAC");  // a folder of STAC items
    cmbServer->setGeometry(232, 87, 112, 21);
    cmbServer->setEnabled(false);

    // Keyboard order: the folder row, the check boxes, the buttons, the range.
    setTabOrder(txtWorkFolder, cmdBrowse);
    setTabOrder(cmdBrowse, chkShow);
    setTabOrder(chkShow, chkEnlargeWebbrowser);
    setTabOrder(chkEnlargeWebbrowser, cmdBegin);
    setTabOrder(cmdBegin, cmdCancel);
    setTabOrder(cmdCancel, txtFrom);
    setTabOrder(txtFrom, txtTo);
}

} // namespace sg::ui
