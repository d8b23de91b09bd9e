#include "ui/main/GoOnTab.h"

#include <QFont>
#include <algorithm>

#include "download/StacFolderIntake.h"
#include "listing/DataCentreTable.h"
#include "ui/widgets/LiveToolTip.h"
#include "ui_GoOnTab.h"

namespace sg::ui {

GoOnTab::GoOnTab(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::GoOnTab>()) {
    ui_->setupUi(this);

    // A form holds whole points only.
    QFont warningFont = ui_->lblWarning->font();
    warningFont.setPointSizeF(19.5);
    ui_->lblWarning->setFont(warningFont);

    // The bound is included, so each item's index equals its listing position. STAC then takes the
    // next index, which the assertion ties to kStacServerIndex; an item added in between would
    // shift it.
    for (int position = 0; position <= sg::listing::kUndeterminedPosition; ++position) {
        ui_->cmbServer->addItem(QString::fromLatin1(sg::listing::ServerName(position)));
    }
    static_assert(sg::download::kStacServerIndex == sg::listing::kUndeterminedPosition + 1);
    ui_->cmbServer->addItem("STAC");  // a folder of STAC items

    connect(ui_->cmdBrowse, &QPushButton::clicked, this, &GoOnTab::browseClicked);
    connect(ui_->txtWorkFolder, &QLineEdit::returnPressed, this, &GoOnTab::workFolderEntered);
    connect(ui_->cmdBegin, &QPushButton::clicked, this, &GoOnTab::beginClicked);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &GoOnTab::cancelClicked);
    connect(ui_->chkShow, &QCheckBox::toggled, this, &GoOnTab::showToggled);
    connect(ui_->chkEnlargeWebbrowser, &QCheckBox::toggled, this, &GoOnTab::enlargeToggled);
}

// Defined here because the unique_ptr needs the complete form class, which the header only
// declares.
GoOnTab::~GoOnTab() = default;

QWidget* GoOnTab::BeginButton() const { return ui_->cmdBegin; }

QLineEdit* GoOnTab::Box(sg::listing::ListingBox box) const {
    switch (box) {
    case sg::listing::ListingBox::WorkFolder: return ui_->txtWorkFolder;
    case sg::listing::ListingBox::From: return ui_->txtFrom;
    case sg::listing::ListingBox::To: return ui_->txtTo;
    }
    return nullptr;
}

void GoOnTab::SetCount(const QString& caption) { ui_->CountTxt->setText(caption); }

QString GoOnTab::GatewayVer() const { return ui_->lblGatewayVer->text(); }

void GoOnTab::SetGatewayVer(const QString& caption) { ui_->lblGatewayVer->setText(caption); }

void GoOnTab::SetWarningVisible(bool visible) { ui_->lblWarning->setVisible(visible); }

void GoOnTab::SetWarningToolTip(const QString& text) { SetLiveToolTip(ui_->lblWarning, text); }

int GoOnTab::ServerCount() const { return ui_->cmbServer->count(); }

void GoOnTab::SelectServer(int index) { ui_->cmbServer->setCurrentIndex(index); }

QString GoOnTab::ServerText() const { return ui_->cmbServer->currentText(); }

// A range of 1 to 1 becomes 1 to 2 with the value at 1; a maximum below the minimum is treated
// alike.
void GoOnTab::SetProgressRange(int minimum, int maximum) {
    // An empty range would turn the bar into a busy indicator; show it as empty.
    ui_->ProgressBar1->setRange(minimum, maximum > minimum ? maximum : minimum + 1);
    ui_->ProgressBar1->setValue(minimum);
}

void GoOnTab::SetProgressValue(int value) {
    QProgressBar* bar = ui_->ProgressBar1;
    // QProgressBar ignores a value outside its range, so it is clamped first: with a range of 1 to
    // 20, 25 fills the bar.
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void GoOnTab::SetProgressText(const QString& text) {
    ui_->ProgressBar1->setFormat(text);
    ui_->ProgressBar1->setTextVisible(!text.isEmpty());
}

void GoOnTab::SetRunning(bool running) {
    running_ = running;
    ui_->cmdBegin->setText(running ? "Stop" : "Begin");
    ui_->cmdBegin->setEnabled(running || beginAvailable_);
    ui_->cmdBrowse->setEnabled(!running);
    ui_->txtWorkFolder->setReadOnly(running);
}

void GoOnTab::SetBeginAvailable(bool available) {
    beginAvailable_ = available;
    ui_->cmdBegin->setEnabled(running_ || beginAvailable_);
}

bool GoOnTab::ShowTicked() const { return ui_->chkShow->isChecked(); }

// setChecked emits toggled only on a change, so unticking an already clear box starts no handler.
void GoOnTab::SetShowTicked(bool ticked) { ui_->chkShow->setChecked(ticked); }

void GoOnTab::SetEnlargeTicked(bool ticked) { ui_->chkEnlargeWebbrowser->setChecked(ticked); }

void GoOnTab::SetEnlargeEnabled(bool enabled) { ui_->chkEnlargeWebbrowser->setEnabled(enabled); }

void GoOnTab::ClickBegin() { ui_->cmdBegin->click(); }

void GoOnTab::ClickCancel() { ui_->cmdCancel->click(); }

} // namespace sg::ui
