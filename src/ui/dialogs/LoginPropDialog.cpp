#include "ui/dialogs/LoginPropDialog.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include "state/DataCentres.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"

namespace sg::ui {

namespace {

// Positions are given in twips, as the form was laid out; 15 twips make a pixel at 96 dpi.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect where) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(where);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect where) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(where);
    button->setAutoDefault(false);
    return button;
}

// Returns at once: a box that waited for its answer would hold a batch
// running meanwhile.
void ShowFailureBox(QWidget* dialog, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Scenegrab"), text, QMessageBox::Ok, dialog);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

LoginPropDialog::LoginPropDialog(sg::SettingsStore& store, QWidget* parent)
    : QDialog(parent), store_(store), failureReport_(ShowFailureBox) {
    setObjectName(QStringLiteral("frmLoginProp"));
    setWindowTitle(QStringLiteral("Login Properties"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(3675 / 15, 1830 / 15);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    setFont(font);

    MakeLabel(this, "Label1", "ServerName", Twips(240, 360, 1095, 255));
    cmbServers_ = new QComboBox(this);
    cmbServers_->setObjectName(QStringLiteral("cmbServers"));
    cmbServers_->setGeometry(Twips(1560, 360, 1575, 315));
    cmbServers_->setEditable(false);
    for (const sg::DataCentre& centre : sg::kDataCentres) cmbServers_->addItem(QString::fromLatin1(centre.name));
    cmbServers_->model()->sort(0);  // a sorted list; the entries already are in order

    MakeLabel(this, "lblUserName", "User Name: ", Twips(240, 720, 1215, 255));
    txtUserName_ = new QLineEdit(this);
    txtUserName_->setObjectName(QStringLiteral("txtUserName"));
    txtUserName_->setGeometry(Twips(1560, 720, 1935, 285));

    MakeLabel(this, "lblUserPassword", "User password: ", Twips(240, 1080, 1335, 255));
    txtUserPassword_ = new QLineEdit(this);
    txtUserPassword_->setObjectName(QStringLiteral("txtUserPassword"));
    txtUserPassword_->setGeometry(Twips(1560, 1080, 1935, 285));
    txtUserPassword_->setEchoMode(QLineEdit::Password);
    // Every character shown as "*" (styles differ: Fusion draws a dot), none
    // shown for a moment while it is typed.
    txtUserPassword_->setStyleSheet(
        QStringLiteral("lineedit-password-character: 42; lineedit-password-mask-delay: 0;"));

    QPushButton* cmdSave = MakeButton(this, "cmdSave", "Save", Twips(600, 1440, 855, 255));
    cmdSave->setDefault(true);  // Enter saves
    // Esc rejects the dialog, which is what this button does.
    QPushButton* cmdCancel = MakeButton(this, "cmdLoginCancel", "Cancel", Twips(1800, 1440, 735, 255));

    connect(cmbServers_, &QComboBox::currentIndexChanged, this, [this] { ShowStoredPair(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Load();
}

void LoginPropDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) Load();
    QDialog::showEvent(event);
}

void LoginPropDialog::Load() {
    if (cmbServers_->currentIndex() == 0) {
        ShowStoredPair();  // no index change, so no signal
    } else {
        cmbServers_->setCurrentIndex(0);
    }
}

void LoginPropDialog::ShowStoredPair() {
    const std::string centre = cmbServers_->currentText().toStdString();
    txtUserName_->setText(QString::fromStdString(store_.ReadSetting(kSectionUser, kUserNamePrefix + centre)));
    txtUserPassword_->setText(
        QString::fromStdString(store_.ReadSetting(kSectionUser, kUserPasswordPrefix + centre)));
}

void LoginPropDialog::Save() {
    const std::string centre = cmbServers_->currentText().toStdString();
    try {
        store_.WriteLogin(centre, txtUserName_->text().toStdString(), txtUserPassword_->text().toStdString());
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
