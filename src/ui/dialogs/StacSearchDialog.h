#pragma once
// "Search a STAC archive…": the address of a STAC API (remembered), the
// collection (typed, or one of the API's, listed on request), the box and the
// dates (filled from a query file on request), the most cloud cover and the
// folder to write stac-items.geojson into. The search runs on a worker
// thread holding the folder's lock, its pages told on a progress line, and
// Cancel stops it with nothing written; once written, the folder is handed on
// to be opened as "..." opens a folder.
#include <QDialog>
#include <QFutureWatcher>
#include <functional>
#include <memory>
#include <string>

#include "stac/StacCollections.h"
#include "stac/StacSearch.h"

class QPushButton;
class QSpinBox;

namespace sg {
class SettingsStore;
}

namespace sg::ui {
class WindowDialogs;
namespace Ui {
class StacSearchDialog;
}

// Runs a whole search (on a worker thread): the API address, what to search
// for, the items file to write (replaced only when the search went through),
// where to tell each page, and what cancels it.
using StacSearchRunner = std::function<sg::stac::SearchResult(
    const std::string& apiUrl, const sg::stac::SearchParameters& parameters, const std::string& path,
    const sg::stac::SearchProgress& progress, sg::stac::SearchCancel& cancel)>;
// Lists the collections of an API (on a worker thread).
using StacCollectionsRunner = std::function<std::vector<sg::stac::CollectionEntry>(const std::string& apiUrl)>;

// The runners over a URL fetcher of their own (libcurl): the landing page
// read first, its notice told on the progress line.
StacSearchRunner CurlStacSearchRunner();
StacCollectionsRunner CurlStacCollectionsRunner();

// The folder a search of `collection` goes to by default: a new subfolder of
// `base` named after it (characters other than A-Z a-z 0-9 . _ - as "_";
// "stac-items" without a collection), with -2, -3, ... when one of that name
// already holds something.
std::string DefaultSearchFolder(const std::string& base, const std::string& collection);

// "Parallel downloads": how many browse images Begin fetches at once from a
// folder of STAC items (1 to 16, 1 when none is remembered).
int StacParallelDownloads(sg::SettingsStore& settings);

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

    // The folder the items go to, as the user chose it: one that holds a
    // gateway listing is taken only when the user says so.
    void SetFolder(const std::string& folder);
    // The folder the default folder is made in (empty: the home folder): a
    // new subfolder named after the collection.
    void SetBaseFolder(const std::string& base);
    // Fills the box and the dates from the query file at `path`; false (and
    // the reason on the progress line) when it does not read as one.
    bool FillFromQueryFile(const std::string& path);
    void StartSearch();
    void CancelSearch();
    bool Searching() const { return job_.isRunning(); }
    // Fills the collection box with the API's collections (on a worker thread).
    void ListCollections();
    void SetCollectionsRunner(StacCollectionsRunner runner) { collectionsRunner_ = std::move(runner); }

signals:
    void searchFinished(bool ok, const QString& text);
    void collectionsListed(int count);

private:
    void OnDone();
    bool ConfirmFolder(const std::string& folder);

    std::unique_ptr<Ui::StacSearchDialog> ui_;
    sg::SettingsStore& settings_;
    WindowDialogs& dialogs_;
    StacSearchRunner runner_;
    std::function<void(const std::string&)> opened_;
    QFutureWatcher<StacSearchOutcome> job_;
    std::string folder_;  // of the search under way
    std::shared_ptr<sg::stac::SearchCancel> cancel_;
    StacCollectionsRunner collectionsRunner_ = CurlStacCollectionsRunner();
    QFutureWatcher<std::pair<std::vector<sg::stac::CollectionEntry>, std::string>> listing_;
    QSpinBox* maxCloud_ = nullptr;
    QSpinBox* jobs_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* listButton_ = nullptr;
    bool folderChosen_ = false;  // the user chose or typed the folder
    std::string base_;
};

} // namespace sg::ui
