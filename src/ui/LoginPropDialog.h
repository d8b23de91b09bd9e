#pragma once
// frmLoginProp: one user name and password per data centre, kept in the settings store.
#include <QDialog>

namespace sg {
class SettingsStore;
}

class QComboBox;
class QLineEdit;

namespace sg::ui {

class LoginPropDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginPropDialog(sg::SettingsStore& store, QWidget* parent = nullptr);

private:
    void ShowStoredPair();
    void Save();

    sg::SettingsStore& store_;
    QComboBox* cmbServers_ = nullptr;
    QLineEdit* txtUserName_ = nullptr;
    QLineEdit* txtUserPassword_ = nullptr;
};

} // namespace sg::ui
