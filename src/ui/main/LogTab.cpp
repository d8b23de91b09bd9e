#include "ui/main/LogTab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main/WidgetMaking.h"

namespace sg::ui {

LogTab::LogTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tabLog");

    chkTurnLogging = MakeCheckBox(this, "chkTurnLogging", "Turn logging ON", {6, 4, 200, 18});
    frmLoggingParams = new QGroupBox("Logging parameters", this);
    Place(frmLoggingParams, "frmLoggingParams", {6, 24, 336, 104});
    txtSetLogFile = MakeLineEdit(frmLoggingParams, "txtSetLogFile", "Logfile", {8, 20, 286, 21});
    cmdSetLogFile = MakeButton(frmLoggingParams, "cmdSetLogFile", "...", {298, 20, 28, 21});
    optNewLogFile = MakeOption(frmLoggingParams, "optNewLogFile", "Create new log file", {8, 48, 300, 18});
    optAppendLogFile = MakeOption(frmLoggingParams, "optAppendLogFile", "Update existing log file", {8, 70, 300, 18});
}

} // namespace sg::ui
