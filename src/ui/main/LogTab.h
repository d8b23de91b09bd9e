#pragma once
// Tab "Log" of SSTab1 (LogTab.ui): logging settings that have no behaviour.
#include <QWidget>
#include <memory>

namespace sg::ui {
namespace Ui {
class LogTab;
}

class LogTab : public QWidget {
public:
    explicit LogTab(QWidget* parent = nullptr);
    ~LogTab() override;

private:
    std::unique_ptr<Ui::LogTab> ui_;
};

} // namespace sg::ui
