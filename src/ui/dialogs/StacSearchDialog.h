#pragma once
// "Search a STAC archive…": the address of a STAC API (remembered), the
// collection, the box and the dates (filled from a query file on request) and
// the folder to write stac-items.geojson into. The search runs on a worker
// thread, its pages told on a progress line; once written, the folder is
// handed on to be opened as "..." opens a folder.
#include <QDialog>
#include <QFutureWatcher>
#include <functional>
#include <memory>
#include <string>

#include "stac/StacSearch.h"

namespace sg {
class SettingsStore;
}

namespace sg::ui {
class WindowDialogs;
namespace Ui {
class StacSearchDialog;
}

// Runs a whole search (on a worker thread): the API address, what to search
// for, and where to tell each page.
using StacSearchRunner = std::function<sg::stac::SearchResult(
    const std::string& apiUrl, const sg::stac::SearchParameters& parameters, const sg::stac::SearchProgress& progress)>;

// The runner over a URL fetcher of its own (libcurl).
StacSearchRunner CurlStacSearchRunner();

struct StacSearchOutcome {
    bool ok = false;
    std::string text;  // the progress line's last text
};

class StacSearchDialog : public QDialog {
    Q_OBJECT
public:
    // `opened` gets the folder once its items are written.
    StacSearchDialog(sg::SettingsStore& settings, WindowDialogs& dialogs, StacSearchRunner runner,
                     std::function<void(const std::string& folder)> opened, QWidget* parent = nullptr);
    ~StacSearchDialog() override;

    void SetFolder(const std::string& folder);
    // Fills the box and the dates from the query file at `path`; false (and
    // the reason on the progress line) when it does not read as one.
    bool FillFromQueryFile(const std::string& path);
    void StartSearch();
    bool Searching() const { return job_.isRunning(); }

signals:
    void searchFinished(bool ok, const QString& text);

private:
    void OnDone();

    std::unique_ptr<Ui::StacSearchDialog> ui_;
    sg::SettingsStore& settings_;
    WindowDialogs& dialogs_;
    StacSearchRunner runner_;
    std::function<void(const std::string&)> opened_;
    QFutureWatcher<StacSearchOutcome> job_;
    std::string folder_;  // of the search under way
};

} // namespace sg::ui
