// The operations of the main window that the working procedures use.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QCursor>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cmath>

#include "state/StepError.h"
#include "ui/main/GoOnTab.h"
#include "ui/main/QueryTab.h"
#include "ui/widgets/SelectAllLineEdit.h"
#include "ui/main/StartWindow.h"
#include "qtshared/TextCatalogue.h"
#include "ui/dialogs/WindowDialogs.h"

namespace sg::ui {
namespace {

QString FromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

// A tooltip that follows its text: one on screen for `widget` shows the new
// text at once (a countdown), instead of the text it opened with.
void SetLiveToolTip(QWidget* widget, const QString& text) {
    widget->setToolTip(text);
    if (QToolTip::isVisible() && widget->underMouse()) {
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(QCursor::pos(), text, widget);
        }
    }
}

int ProgressNumber(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded <= INT_MIN) return INT_MIN;
    if (rounded >= INT_MAX) return INT_MAX;
    return static_cast<int>(rounded);
}

} // namespace

QLineEdit* StartWindow::BoxFor(sg::TextBox box) const {
    switch (box) {
    case sg::TextBox::WorkFolder: return goOn_->txtWorkFolder;
    case sg::TextBox::From: return goOn_->txtFrom;
    case sg::TextBox::To: return goOn_->txtTo;
    case sg::TextBox::QueryFolder: return query_->txtQueryFolder;
    case sg::TextBox::QueryName: return query_->txtQueryName;
    case sg::TextBox::YearStart: return query_->txtYearStart;
    case sg::TextBox::MonthStart: return query_->txtMonthStart;
    case sg::TextBox::DayStart: return query_->txtDayStart;
    case sg::TextBox::YearStop: return query_->txtYearStop;
    case sg::TextBox::MonthStop: return query_->txtMonthStop;
    case sg::TextBox::DayStop: return query_->txtDayStop;
    case sg::TextBox::NLat: return query_->txtNLat;
    case sg::TextBox::SLat: return query_->txtSLat;
    case sg::TextBox::WLon: return query_->txtWLon;
    case sg::TextBox::ELon: return query_->txtELon;
    }
    throw sg::StepError("no such text box");
}

std::string StartWindow::Text(sg::TextBox box) { return ToBytes(BoxFor(box)->text()); }

void StartWindow::SetText(sg::TextBox box, const std::string& text) {
    QLineEdit* edit = BoxFor(box);
    if (box == sg::TextBox::WorkFolder) {
        // A new folder: nothing the last run showed stays (its count, "File
        // received", the item number).
        goOn_->CountTxt->clear();
        SetStatusText(2, "");
        SetStatusText(3, "");
        SetProgressText("");
    }
    edit->setText(FromBytes(text));
    edit->setCursorPosition(0);  // a long folder shows from its beginning
}

std::string StartWindow::GatewayVerCaption() { return ToBytes(goOn_->lblGatewayVer->text()); }

void StartWindow::SetGatewayVerCaption(const std::string& caption) {
    goOn_->lblGatewayVer->setText(FromBytes(caption));
}

void StartWindow::SetCountCaption(const std::string& caption) { goOn_->CountTxt->setText(FromBytes(caption)); }

void StartWindow::SetWarningVisible(bool visible) { goOn_->lblWarning->setVisible(visible); }

void StartWindow::SelectServer(int index) {
    if (index < 0 || index >= goOn_->cmbServer->count())
        throw sg::StepError("the server list has no entry " + std::to_string(index));
    goOn_->cmbServer->setCurrentIndex(index);
}

std::string StartWindow::ServerText() { return ToBytes(goOn_->cmbServer->currentText()); }

void StartWindow::SetProgressRange(double minimum, double maximum) {
    const int low = ProgressNumber(minimum);
    const int high = ProgressNumber(maximum);
    // An empty range would turn the bar into a busy indicator; show it as empty.
    goOn_->ProgressBar1->setRange(low, high > low ? high : low + 1);
    goOn_->ProgressBar1->setValue(low);
}

void StartWindow::SetProgressValue(double value) {
    QProgressBar* bar = goOn_->ProgressBar1;
    bar->setValue(std::clamp(ProgressNumber(value), bar->minimum(), bar->maximum()));
}

void StartWindow::SetStatusText(int panel, const std::string& text) {
    if (panel < 1 || panel > 3) throw sg::StepError("the status bar has no panel " + std::to_string(panel));
    // A long message is cut out in the middle; its tooltip holds it whole.
    const QString whole = FromBytes(BatchText(text));
    panels_[panel - 1]->setText(whole);
    SetLiveToolTip(panels_[panel - 1], whole);
}

void StartWindow::ShowWait(const std::string& text, int /*secondsLeft*/) {
    SetStatusText(2, text);
    SetLiveToolTip(goOn_->lblWarning, FromBytes(BatchText(text)));
}

void StartWindow::SetProgressText(const std::string& text) {
    QProgressBar* bar = goOn_->ProgressBar1;
    bar->setFormat(FromBytes(text));
    bar->setTextVisible(!text.empty());
}

void StartWindow::BatchStarted() {
    // Only now, past the folder check and its box, does Begin offer to stop.
    goOn_->cmdBegin->setText("Stop");
    // No folder can be chosen while a run works on one.
    goOn_->cmdBrowse->setEnabled(false);
    goOn_->txtWorkFolder->setReadOnly(true);
}

void StartWindow::BatchEnded() {
    // Its closing message comes next: the button no longer offers to stop it.
    batchRunning_ = false;
    goOn_->cmdBegin->setText("Begin");
    goOn_->cmdBrowse->setEnabled(true);
    goOn_->txtWorkFolder->setReadOnly(false);
}

bool StartWindow::PreviewTicked() { return goOn_->chkShow->isChecked(); }

void StartWindow::SelectTab(int index) {
    if (index < 0 || index >= SSTab1->count())
        throw sg::StepError("the window has no tab " + std::to_string(index));
    SSTab1->setCurrentIndex(index);
}

sg::MsgAnswer StartWindow::Message(const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                                   sg::MsgAnswer defaultAnswer) {
    return services_.dialogs.Message(this, BatchText(text), icon, buttons, defaultAnswer);
}

std::optional<std::string> StartWindow::ChooseFolder(const std::string& title, const std::string& startFolder) {
    return services_.dialogs.ChooseFolder(this, title, startFolder);
}

std::optional<sg::ChosenFile> StartWindow::ChooseOpenFile(const std::string& filter) {
    return services_.dialogs.ChooseOpenFile(this, filter);
}

void StartWindow::EndProgram(int exitCode) { services_.dialogs.EndProgram(exitCode); }

} // namespace sg::ui
