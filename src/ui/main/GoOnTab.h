#pragma once
// Tab "Go on" of SSTab1: the working folder, the progress of a run, the two
// window check boxes, Begin and Cancel, and the range and data centre column.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace sg::ui {

class GoOnTab : public QWidget {
public:
    explicit GoOnTab(QWidget* parent = nullptr);

    QLineEdit* txtWorkFolder;
    QPushButton* cmdBrowse;
    QLabel* Label5;
    QLabel* CountTxt;
    QProgressBar* ProgressBar1;
    QCheckBox* chkShow;
    QCheckBox* chkEnlargeWebbrowser;
    QPushButton* cmdBegin;
    QPushButton* cmdCancel;
    QLabel* lblWarning;
    QLabel* lblGatewayVer;
    QLabel* lbl123;
    QLabel* Label11;
    QLineEdit* txtFrom;
    QLabel* Label12;
    QLineEdit* txtTo;
    QLabel* Label13;
    QComboBox* cmbServer;
};

} // namespace sg::ui
