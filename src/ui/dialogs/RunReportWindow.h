#pragma once
// frmRunReport (RunReportWindow.ui): the last run report of the working folder as a table (index,
// image, outcome, reason) under a line that sums the run up, and the button
// that fetches exactly the images that are missing.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "download/RunLedger.h"

namespace sg::ui {
namespace Ui {
class RunReportWindow;
}

class RunReportWindow : public QWidget {
    Q_OBJECT
public:
    // `fetchMissing` runs when "Fetch missing" is pressed.
    explicit RunReportWindow(std::function<void()> fetchMissing, QWidget* parent = nullptr);
    ~RunReportWindow() override;

    // Shows `ledger`, or only `note` (why there is no report) without one.
    void ShowReport(const std::optional<sg::download::RunLedger>& ledger, const std::string& note);

signals:
    // "Scenes" was pressed: the Scenes window is wanted.
    void scenesRequested();

private:
    std::unique_ptr<Ui::RunReportWindow> ui_;
    std::function<void()> fetchMissing_;
};

// The line above the table: the run's range, how it ended, when (in local
// time, as the user's locale writes it), and its counts.
std::string RunSummaryText(const sg::download::RunLedger& ledger);
// An ISO 8601 time ("2026-12-24T05:53:22+00:00") in local time as the locale
// writes it; a text that is no such time as it stands.
std::string LocalTimeText(const std::string& isoTime);

} // namespace sg::ui
