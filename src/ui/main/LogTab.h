#pragma once
// Tab "Log" of SSTab1: logging settings that have no behaviour.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sg::ui {

class LogTab : public QWidget {
public:
    explicit LogTab(QWidget* parent = nullptr);

    QCheckBox* chkTurnLogging;
    QGroupBox* frmLoggingParams;
    QLineEdit* txtSetLogFile;
    QPushButton* cmdSetLogFile;
    QRadioButton* optNewLogFile;
    QRadioButton* optAppendLogFile;
};

} // namespace sg::ui
