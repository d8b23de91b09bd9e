#pragma once
// frmLoginProp (LoginPropDialog.ui): one user name and password per data
// centre, kept in the settings store.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace sg {
class SettingsStore;
}

class QShowEvent;

namespace sg::ui {
namespace Ui {
class LoginPropDialog;
}

class LoginPropDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginPropDialog(sg::SettingsStore& store, QWidget* parent = nullptr);
    ~LoginPropDialog() override;

    // How a failure to store the pair is shown; by default a message box
    // titled "Scenegrab". The dialog stays open after it.
    using FailureReport = std::function<void(QWidget* dialog, const QString& text)>;
    void SetFailureReport(FailureReport report) { failureReport_ = std::move(report); }

    // The data centre each opening starts at: the working folder's, when it
    // is one of the list; "ASF" otherwise.
    void SetStartCentre(const QString& centre);

protected:
    // Each opening starts again at the start centre with the stored pair.
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void ShowStoredPair();
    void Save();

    sg::SettingsStore& store_;
    std::unique_ptr<Ui::LoginPropDialog> ui_;
    FailureReport failureReport_;
    QString startCentre_;
};

} // namespace sg::ui
