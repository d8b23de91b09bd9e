/*
 * Builds the whole tab in its constructor: every control is created as a child of the tab, so Qt
 * deletes it with the tab, and is placed at fixed pixel positions without a layout. No signals are
 * connected here, so behaviour has to be attached through the member pointers.
 */
#include "ui/GoOnTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ui/WidgetMaking.h"

namespace sg::ui {

GoOnTab::GoOnTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tabGoOn");

    // Left column.
    txtWorkFolder = MakeLineEdit(this, "txtWorkFolder", "Working Dir", {6, 6, 196, 21});
    cmdBrowse = MakeButton(this, "cmdBrowse", "...", {206, 6, 26, 21});
    Label5 = MakeLabel(this, "Label5", "Files downloaded", {6, 32, 110, 19});
    Label5->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CountTxt = MakeLabel(this, "CountTxt", "0 of 0", {120, 32, 112, 19});
    CountTxt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CountTxt->setAlignment(Qt::AlignCenter);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // Progress is set as a percentage, from 0 to 100.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(6, 55, 226, 12);

    chkShow = MakeCheckBox(this, "chkShow", "Show image in separate window", {6, 70, 226, 18});
    chkEnlargeWebbrowser = MakeCheckBox(this, "chkEnlargeWebbrowser", "Enlarge Webbrowser window", {6, 88, 226, 18});

    // Bottom row.
    cmdBegin = MakeButton(this, "cmdBegin", "Begin", {6, 110, 60, 23});
    cmdBegin->setDefault(true);
    cmdCancel = MakeButton(this, "cmdCancel", "Cancel", {70, 110, 60, 23});
    lblWarning = MakeLabel(this, "lblWarning", "!", {134, 105, 14, 30});
    // font() and palette() give copies or read-only references, so the changed values must be set
    // back to take effect.
    QFont warningFont = lblWarning->font();
    warningFont.setPointSizeF(19.5);
    lblWarning->setFont(warningFont);
    QPalette warningPalette = lblWarning->palette();
    warningPalette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblWarning->setPalette(warningPalette);
    lblWarning->setAlignment(Qt::AlignCenter);
    // Runs under the right column to the same edge, 152 + 190 = 342, so it must stay below the
    // server list, which ends at 87 + 21 = 108.
    lblGatewayVer = MakeLabel(this, "lblGatewayVer", "EOS Gateway Ver: ", {152, 112, 190, 19});

    // Right column.
    lbl123 = MakeLabel(this, "lbl123", "Which images...", {240, 4, 102, 17});
    lbl123->setAlignment(Qt::AlignCenter);
    Label11 = MakeLabel(this, "Label11", "From:", {240, 24, 34, 21});
    txtFrom = MakeLineEdit(this, "txtFrom", QString(), {276, 24, 66, 21});
    Label12 = MakeLabel(this, "Label12", "To:", {240, 48, 34, 21});
    txtTo = MakeLineEdit(this, "txtTo", QString(), {276, 48, 66, 21});
    Label13 = MakeLabel(this, "Label13", "Work server:", {240, 70, 102, 17});

    cmbServer = new QComboBox(this);
    cmbServer->setObjectName("cmbServer");
    cmbServer->addItems({"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC", "undetermined"});
    cmbServer->setGeometry(240, 87, 102, 21);
    // The user cannot change the choice, but code still can. Until it does, the first entry is
    // current.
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
