#pragma once
// frmServersInfo: the table of data centres; the address labels open their welcome pages.
#include <QWidget>

class QEvent;
class QObject;
class QPaintEvent;

namespace sg::ui {
class WelcomeLauncher;

class ServersInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit ServersInfoWindow(WelcomeLauncher& launcher, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A left click on an address label opens its centre's welcome page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WelcomeLauncher& launcher_;
};

} // namespace sg::ui
