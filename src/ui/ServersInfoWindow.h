#pragma once
// frmServersInfo: the table of data centres; the address labels open their welcome pages.
#include <QWidget>

namespace sg::ui {
class WelcomeLauncher;

class ServersInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit ServersInfoWindow(WelcomeLauncher& launcher, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WelcomeLauncher& launcher_;
};

} // namespace sg::ui
