#pragma once
// Tab "About+Help" of SSTab1 (AboutTab.ui): the picture, the version label
// (a link to the program's web page) and the two frames of text.
#include <QWidget>
#include <memory>

namespace sg::ui {

// The guidance of the "Little Help" frame.
extern const char* const kHelpText;
namespace Ui {
class AboutTab;
}

class AboutTab : public QWidget {
    Q_OBJECT
public:
    explicit AboutTab(QWidget* parent = nullptr);
    ~AboutTab() override;

    void SetVersionText(const QString& text);

signals:
    // The version label was clicked.
    void versionClicked();

private:
    std::unique_ptr<Ui::AboutTab> ui_;
};

} // namespace sg::ui
