#pragma once
// frmServersInfo: the table of data centres; the address labels open their welcome pages.
#include <QWidget>

class QEvent;
class QObject;
class QPaintEvent;

namespace sg::ui {
class WelcomeLauncher;
class WindowDialogs;

class ServersInfoWindow : public QWidget {
    Q_OBJECT
public:
    // With `dialogs`, a welcome page that cannot be opened is explained in a
    // message box in front of this window; without, the launcher reports it.
    explicit ServersInfoWindow(WelcomeLauncher& launcher, QWidget* parent = nullptr,
                               WindowDialogs* dialogs = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A left click on an address label opens its centre's welcome page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WelcomeLauncher& launcher_;
    WindowDialogs* dialogs_;
};

} // namespace sg::ui
