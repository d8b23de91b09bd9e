#include "ui/dialogs/LoginPropDialog.h"

#include <QFont>
#include <algorithm>
#include <QMessageBox>
#include <QShowEvent>

#include "state/DataCentres.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "ui_LoginPropDialog.h"

namespace sg::ui {

namespace {

// Returns at once: a box that waited for its answer would hold a batch
// running meanwhile.
void ShowFailureBox(QWidget* dialog, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Scenegrab"), text, QMessageBox::Ok, dialog);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

LoginPropDialog::LoginPropDialog(sg::SettingsStore& store, QWidget* parent)
    : QDialog(parent), store_(store), ui_(std::make_unique<Ui::LoginPropDialog>()), failureReport_(ShowFailureBox) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Before the form, so that every control takes it; a form holds no fractions of a point.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    setFont(font);
    // Enter saves; Esc rejects the dialog, which is what Cancel does. The
    // password shows every character as "*" (styles differ: Fusion draws a
    // dot), none for a moment while it is typed.
    ui_->setupUi(this);

    for (const sg::DataCentre& centre : sg::kDataCentres) ui_->cmbServers->addItem(QString::fromLatin1(centre.name));
    ui_->cmbServers->model()->sort(0);  // a sorted list; the entries already are in order

    connect(ui_->cmbServers, &QComboBox::currentIndexChanged, this, [this] { ShowStoredPair(); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(ui_->cmdLoginCancel, &QPushButton::clicked, this, &QDialog::reject);

    Load();
}

LoginPropDialog::~LoginPropDialog() = default;

void LoginPropDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) Load();
    QDialog::showEvent(event);
}

void LoginPropDialog::SetStartCentre(const QString& centre) {
    startCentre_ = centre;
    Load();
}

void LoginPropDialog::Load() {
    const int start = std::max(0, ui_->cmbServers->findText(startCentre_));
    if (ui_->cmbServers->currentIndex() == start) {
        ShowStoredPair();  // no index change, so no signal
    } else {
        ui_->cmbServers->setCurrentIndex(start);
    }
}

void LoginPropDialog::ShowStoredPair() {
    const std::string centre = ui_->cmbServers->currentText().toStdString();
    ui_->txtUserName->setText(QString::fromStdString(store_.ReadSetting(kSectionUser, kUserNamePrefix + centre)));
    ui_->txtUserPassword->setText(
        QString::fromStdString(store_.ReadSetting(kSectionUser, kUserPasswordPrefix + centre)));
}

void LoginPropDialog::Save() {
    const std::string centre = ui_->cmbServers->currentText().toStdString();
    if (ui_->txtUserName->text().trimmed().isEmpty()) {
        // The gateway signs in by the user name; a login without one is never taken.
        if (failureReport_) {
            failureReport_(this, QStringLiteral("Enter the user name of your %1 account first: a login without "
                                                "one is not saved.")
                                     .arg(QString::fromStdString(centre)));
        }
        ui_->txtUserName->setFocus();
        return;
    }
    try {
        store_.WriteLogin(centre, ui_->txtUserName->text().toStdString(), ui_->txtUserPassword->text().toStdString());
    } catch (const sg::StepError& e) {
        if (failureReport_) {
            failureReport_(this, QStringLiteral("The login of %1 could not be saved: %2")
                                     .arg(QString::fromStdString(centre), QString::fromUtf8(e.what())));
        }
        return;
    }
    accept();
}

} // namespace sg::ui
