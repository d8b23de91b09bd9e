#pragma once
// Tab "Go on" of SSTab1 (GoOnTab.ui): the working folder, the progress of a
// run, the two window check boxes, Begin and Cancel, and the range and data
// centre column. The window works it through what is declared here.
#include <QWidget>
#include <memory>

#include "listing/ListingView.h"

class QLineEdit;

namespace sg::ui {
namespace Ui {
class GoOnTab;
}

class GoOnTab : public QWidget {
    Q_OBJECT
public:
    explicit GoOnTab(QWidget* parent = nullptr);
    ~GoOnTab() override;

    // The text box of `box` on this tab (the working folder, From, To).
    QLineEdit* Box(sg::listing::ListingBox box) const;

    void SetCount(const QString& caption);
    QString GatewayVer() const;
    void SetGatewayVer(const QString& caption);
    void SetWarningVisible(bool visible);
    // The warning sign's tooltip; one on screen shows the new text at once.
    void SetWarningToolTip(const QString& text);

    int ServerCount() const;
    void SelectServer(int index);
    QString ServerText() const;

    // The bar shows [minimum, maximum]; an empty range shows as an empty bar.
    void SetProgressRange(int minimum, int maximum);
    // Kept within the range.
    void SetProgressValue(int value);
    // Over the bar; none when empty.
    void SetProgressText(const QString& text);

    // While a batch runs Begin reads "Stop" and no folder can be chosen.
    void SetRunning(bool running);
    // Whether Begin can start a run (outside a run; during one it offers to stop).
    void SetBeginAvailable(bool available);
    bool BeginAvailable() const { return beginAvailable_; }

    bool ShowTicked() const;
    void SetShowTicked(bool ticked);
    void SetEnlargeTicked(bool ticked);
    void SetEnlargeEnabled(bool enabled);

    QWidget* BeginButton() const;
    // As a click of the button would.
    void ClickBegin();
    void ClickCancel();

signals:
    void browseClicked();
    // Enter in the working-folder box.
    void workFolderEntered();
    void beginClicked();
    void cancelClicked();
    void showToggled(bool ticked);
    void enlargeToggled(bool ticked);

private:
    std::unique_ptr<Ui::GoOnTab> ui_;
    bool running_ = false;
    bool beginAvailable_ = true;
};

} // namespace sg::ui
