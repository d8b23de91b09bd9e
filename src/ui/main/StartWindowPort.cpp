// The operations of the main window that the working procedures use.
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <climits>
#include <cmath>

#include "download/BatchTexts.h"
#include "state/StepError.h"
#include "ui/main/GoOnTab.h"
#include "ui/widgets/LiveToolTip.h"
#include "ui/main/QueryTab.h"
#include "ui/main/StartWindow.h"
#include "qtshared/TextCatalogue.h"
#include "ui/dialogs/WindowDialogs.h"
#include "ui_StartWindow.h"

namespace sg::ui {
namespace {

int ProgressNumber(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded <= INT_MIN) return INT_MIN;
    if (rounded >= INT_MAX) return INT_MAX;
    return static_cast<int>(rounded);
}

// The text in the user's language: whole when the catalogue has it, else line by
// line (a known text with a line of figures after it).
std::string TranslatedText(const std::string& text) {
    const std::string whole = qtshared::BatchText(text);
    if (whole != text || text.find('\n') == std::string::npos) return whole;
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        out += qtshared::BatchText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

} // namespace

QLineEdit* StartWindow::BoxFor(sg::listing::ListingBox box) const {
    if (QLineEdit* edit = ui_->tabGoOn->Box(box)) return edit;
    throw sg::StepError("no such text box");
}

QLineEdit* StartWindow::BoxFor(sg::query::QueryBox box) const {
    if (box == sg::query::QueryBox::WorkFolder) return BoxFor(sg::listing::ListingBox::WorkFolder);
    if (QLineEdit* edit = ui_->tabQuery->Box(box)) return edit;
    throw sg::StepError("no such text box");
}

std::string StartWindow::Text(sg::listing::ListingBox box) { return BoxFor(box)->text().toStdString(); }

std::string StartWindow::Text(sg::query::QueryBox box) { return BoxFor(box)->text().toStdString(); }

void StartWindow::SetText(sg::query::QueryBox box, const std::string& text) {
    // The working folder is the same box whichever tab sets it.
    if (box == sg::query::QueryBox::WorkFolder) return SetText(sg::listing::ListingBox::WorkFolder, text);
    QLineEdit* edit = BoxFor(box);
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);
}

void StartWindow::SetText(sg::listing::ListingBox box, const std::string& text) {
    QLineEdit* edit = BoxFor(box);
    if (box == sg::listing::ListingBox::WorkFolder) {
        // A new folder: nothing the last run showed stays (its count, "File
        // received", the item number).
        ui_->tabGoOn->SetCount("0 of 0");
        SetStatusText(2, "");
        SetStatusText(3, "");
        SetProgressText("");
    }
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);  // a long folder shows from its beginning
}

std::string StartWindow::GatewayVerCaption() { return ui_->tabGoOn->GatewayVer().toStdString(); }

void StartWindow::SetGatewayVerCaption(const std::string& caption) {
    ui_->tabGoOn->SetGatewayVer(QString::fromStdString(caption));
}

void StartWindow::SetCountCaption(const std::string& caption) {
    ui_->tabGoOn->SetCount(QString::fromStdString(caption));
}

void StartWindow::SetWarningVisible(bool visible) { ui_->tabGoOn->SetWarningVisible(visible); }

void StartWindow::SelectServer(int index) {
    if (index < 0 || index >= ui_->tabGoOn->ServerCount())
        throw sg::StepError("the server list has no entry " + std::to_string(index));
    ui_->tabGoOn->SelectServer(index);
}

std::string StartWindow::ServerText() { return ui_->tabGoOn->ServerText().toStdString(); }

void StartWindow::SetProgressRange(double minimum, double maximum) {
    ui_->tabGoOn->SetProgressRange(ProgressNumber(minimum), ProgressNumber(maximum));
}

void StartWindow::SetProgressValue(double value) { ui_->tabGoOn->SetProgressValue(ProgressNumber(value)); }

void StartWindow::SetStatusText(int panel, const std::string& text) {
    if (panel < 1 || panel > 3) throw sg::StepError("the status bar has no panel " + std::to_string(panel));
    // A long message is cut out in the middle; its tooltip holds it whole.
    const QString whole = QString::fromStdString(qtshared::BatchText(text));
    panels_[panel - 1]->setText(whole);
    SetLiveToolTip(panels_[panel - 1], whole);
    if (panel == 2) FitStatusPanels();
}

void StartWindow::ShowWait(const std::string& text, int /*secondsLeft*/) {
    SetStatusText(2, text);
    ui_->tabGoOn->SetWarningToolTip(QString::fromStdString(qtshared::BatchText(text)));
}

void StartWindow::SetProgressText(const std::string& text) {
    ui_->tabGoOn->SetProgressText(QString::fromStdString(text));
}

void StartWindow::BatchStarted() {
    // Only now, past the folder check and its box, does Begin offer to stop;
    // no folder can be chosen while a run works on one.
    ui_->tabGoOn->SetRunning(true);
    runStarted_ = true;
}

void StartWindow::BatchEnded() {
    // Its closing message comes next: the button no longer offers to stop it.
    batchRunning_ = false;
    ui_->tabGoOn->SetRunning(false);
    if (runStarted_) {
        runStarted_ = false;
        closingMessage_ = true;
        DisarmEnter();
    }
}

bool StartWindow::PreviewTicked() { return ui_->tabGoOn->ShowTicked(); }

void StartWindow::SelectTab(int index) {
    if (index < 0 || index >= ui_->SSTab1->count())
        throw sg::StepError("the window has no tab " + std::to_string(index));
    ui_->SSTab1->setCurrentIndex(index);
}

sg::MsgAnswer StartWindow::Message(const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                                   sg::MsgAnswer defaultAnswer) {
    std::string shown = TranslatedText(text);
    if (text == sg::download::texts::kSignInMessage) {
        // Which gateway asked, and where its login is kept.
        const std::string centre = ServerText();
        shown += "\nThe " + centre + " gateway asked to sign in. Set the " + centre +
                 " user name and password in Properties > Set login and password, choose the folder again "
                 "(\"...\") and press Begin.";
    }
    if (closingMessage_ && buttons == sg::MsgButtons::Ok) {
        // A run's closing message holds nothing up: a box in front of this
        // window only, that returns at once and leaves the keys of any other
        // window where they were.
        closingMessage_ = false;
        services_.dialogs.Notice(this, shown, icon);
        return sg::MsgAnswer::Ok;
    }
    return services_.dialogs.Message(this, shown, icon, buttons, defaultAnswer);
}

std::optional<std::string> StartWindow::ChooseFolder(const std::string& title, const std::string& startFolder) {
    return services_.dialogs.ChooseFolder(this, title, startFolder);
}

std::optional<sg::ChosenFile> StartWindow::ChooseOpenFile(const std::string& filter) {
    return services_.dialogs.ChooseOpenFile(this, filter);
}

void StartWindow::EndProgram(int exitCode) { services_.dialogs.EndProgram(exitCode); }

} // namespace sg::ui
