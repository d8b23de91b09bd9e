/*
 * Collects the parameters of a STAC search, runs it on a worker thread and brings the outcome back
 * to the dialog's own thread. StartSearch checks the boxes, takes the folder's lock and gives the
 * worker copies of what it needs; the watcher job_ returns progress texts and the end of the run,
 * where OnDone resets the buttons and passes the folder on. Listing an API's collections goes the
 * same way through a second watcher, listing_, so both can be under way together. The folder box
 * follows the collection text once SetBaseFolder has given a base, until folderChosen_ is set.
 */
#include "ui/dialogs/StacSearchDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QSpinBox>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "download/UrlFetcher.h"
#include "net/CurlFetcher.h"
#include "stac/QuerySearch.h"
#include "stac/StacItems.h"
#include "state/FolderLock.h"
#include "state/FolderPath.h"
#include "state/ReplaceFile.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "state/WholeFile.h"
#include "ui/dialogs/WindowDialogs.h"
#include "ui_StacSearchDialog.h"

namespace sg::ui {
namespace {

constexpr const char* kSection = "STAC";
constexpr const char* kKeyApiUrl = "ApiUrl";
constexpr const char* kKeyJobs = "ParallelDownloads";
constexpr const char* kQueryFilter = "Query file (*.query) (*.query)";
constexpr const char* kGatewayListing = "EOS Data Gateway Listing.htm";

// An empty name counts as holding none, and so does a folder that cannot be looked at, since the
// error code keeps exists() from throwing.
bool HoldsGatewayListing(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / kGatewayListing, ec);
}

// The returned function keeps a reference to `fetcher`, so the fetcher must outlive it. Both
// runners below keep the two in the same scope.
sg::stac::SearchFetch FetchThrough(sg::net::CurlFetcher& fetcher) {
    return [&fetcher](const sg::stac::SearchRequest& request) {
        const sg::download::HttpAnswer answer =
            fetcher.Send(sg::download::HttpRequest{request.url, request.method, request.body, true});
        return sg::stac::SearchAnswer{answer.status, answer.body};
    };
}

// Trims as well as converts, so a box holding only blanks reads as empty in the checks of
// StartSearch and ListCollections. Text() goes the other way and trims nothing.
std::string Bytes(const QString& text) { return text.trimmed().toUtf8().toStdString(); }
QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())); }

} // namespace

// Each call makes its own fetcher on the thread it runs on, so no transfer state is shared between
// searches or with a listing.
StacSearchRunner CurlStacSearchRunner() {
    return [](const std::string& apiUrl, const sg::stac::SearchParameters& parameters, const std::string& path,
              const sg::stac::SearchProgress& progress, sg::stac::SearchCancel& cancel) {
        sg::net::CurlFetcher fetcher;
        // The hook points at the local fetcher, while `cancel` is shared with the dialog and can
        // outlive this call.
        cancel.SetHook([&fetcher] { fetcher.CancelTransfer(); });
        // Declared after the fetcher and so destroyed before it: the hook is cleared while the
        // fetcher still exists, also when the plan or the search throws.
        struct Unhook {
            sg::stac::SearchCancel& cancel;
            ~Unhook() { cancel.SetHook({}); }
        } unhook{cancel};
        const sg::stac::SearchFetch fetch = FetchThrough(fetcher);
        // The plan is told whether a cloud limit is set at all, not its value; the value travels
        // in `parameters`.
        const sg::stac::SearchPlan plan = sg::stac::PlanSearch(apiUrl, fetch, parameters.maxCloud.has_value());
        sg::stac::SearchOptions options;
        options.progress = progress;
        options.cancel = &cancel;
        return sg::stac::SearchToFile(plan, parameters, options, fetch, path);
    };
}

StacCollectionsRunner CurlStacCollectionsRunner() {
    return [](const std::string& apiUrl) {
        sg::net::CurlFetcher fetcher;
        return sg::stac::ListCollections(apiUrl, FetchThrough(fetcher));
    };
}

// Cleans the name byte by byte, then counts up until a name is free. With base "/data" and
// collection "a,b" the name is "a_b"; if "/data/a_b" already holds something, "/data/a_b-2" is
// tried next. Nothing is created here.
std::string DefaultSearchFolder(const std::string& base, const std::string& collection) {
    std::string name;
    for (const char c : collection) {
        // Spelled out as ASCII ranges so that the locale plays no part. A non-ASCII letter gives
        // one "_" per UTF-8 byte, so "é" becomes "__".
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        name += plain ? c : '_';
    }
    // A name of dots alone has to go too: "." or ".." would mean the base folder or its parent
    // instead of a new subfolder.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "stac-items";
    const std::string folder = WithSeparator(base) + name;
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? folder : folder + "-" + std::to_string(n);
        // An existing but empty folder is taken as it is, so a default folder that was made and
        // never filled is used again without a number.
        if (!std::filesystem::exists(candidate, ec) || std::filesystem::is_empty(candidate, ec)) return candidate;
    }
}

// Falls back to 1 for whatever is not one or two digits, and clamps the rest: "12" gives 12, "0"
// gives 1, "99" gives 16, while "100" and "-3" give 1.
int StacParallelDownloads(sg::SettingsStore& settings) {
    try {
        const std::string text = settings.ReadSetting(kSection, kKeyJobs);
        // The length and digit tests come before stoi, which would otherwise accept "4x" as 4.
        if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return 1;
        return std::clamp(std::stoi(text), 1, 16);
    } catch (const std::exception&) {
        return 1;
    }
}

StacSearchDialog::StacSearchDialog(sg::SettingsStore& settings, WindowDialogs& dialogs, StacSearchRunner runner,
                                   std::function<void(const std::string& folder)> opened, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::StacSearchDialog>()), settings_(settings), dialogs_(dialogs),
      runner_(std::move(runner)), opened_(std::move(opened)) {
    ui_->setupUi(this);
    try {
        ui_->txtApiUrl->setText(Text(settings_.ReadSetting(kSection, kKeyApiUrl)));
    } catch (const std::exception&) {
        // Nothing remembered: the box starts empty.
    }
    ui_->cmbCollection->lineEdit()->setObjectName("txtCollection");
    ui_->cmbCollection->lineEdit()->setPlaceholderText("e.g. landsat-c2l1 (several separated by commas)");
    // Text confirmed with Enter is not added to the list, which holds just what the API named.
    ui_->cmbCollection->setInsertPolicy(QComboBox::NoInsert);
    listButton_ = new QPushButton("Collections", this);
    listButton_->setObjectName("cmdCollections");
    listButton_->setToolTip("List the collections of the API");
    auto* collectionRow = new QHBoxLayout;
    // The form cell must be empty before a layout can be put there, so the box leaves the form
    // first and comes back inside the row with its button.
    ui_->layForm->removeWidget(ui_->cmbCollection);
    collectionRow->addWidget(ui_->cmbCollection, 1);
    collectionRow->addWidget(listButton_);
    ui_->layForm->setLayout(1, QFormLayout::FieldRole, collectionRow);
    maxCloud_ = new QSpinBox(this);
    maxCloud_->setObjectName("spnMaxCloud");
    // -1 stands for no limit. Qt shows the special text "any" at the minimum of the range, so the
    // two must stay the same value; 0 is a real limit.
    maxCloud_->setRange(-1, 100);
    maxCloud_->setValue(-1);
    maxCloud_->setSpecialValueText("any");
    maxCloud_->setSuffix(" %");
    ui_->layForm->insertRow(4, "Max cloud %:", maxCloud_);
    jobs_ = new QSpinBox(this);
    jobs_->setObjectName("spnParallelDownloads");
    jobs_->setRange(1, 16);
    // Set before the signal is connected, so showing the remembered value does not write it back.
    jobs_->setValue(StacParallelDownloads(settings_));
    jobs_->setToolTip("How many browse images Begin fetches at once from a folder of STAC items (1: one at a time)");
    ui_->layForm->insertRow(5, "Parallel downloads:", jobs_);
    connect(jobs_, &QSpinBox::valueChanged, this, [this](int jobs) {
        try {
            settings_.WriteSetting(kSection, kKeyJobs, std::to_string(jobs));
        } catch (const std::exception&) {
            // Not remembered: this session's runs still take it.
        }
    });
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("cmdCancel");
    cancelButton_->setEnabled(false);
    ui_->layButtons->insertWidget(ui_->layButtons->indexOf(ui_->cmdSearch) + 1, cancelButton_);
    // Done after the extra rows are in, so that the height hint counts them.
    resize(480, sizeHint().height());

    connect(ui_->cmdSearch, &QPushButton::clicked, this, &StacSearchDialog::StartSearch);
    connect(cancelButton_, &QPushButton::clicked, this, &StacSearchDialog::CancelSearch);
    connect(listButton_, &QPushButton::clicked, this, &StacSearchDialog::ListCollections);
    // The default folder follows the collection until the user picks one.
    connect(ui_->cmbCollection, &QComboBox::currentTextChanged, this, [this] {
        // While the base is still empty there is no folder to derive one from, so the box is left
        // alone.
        if (!folderChosen_ && !base_.empty()) {
            ui_->txtFolder->setText(Text(DefaultSearchFolder(base_, Bytes(ui_->cmbCollection->currentText()))));
        }
    });
    // textEdited comes from typing and not from setText(), so filling in a default folder does not
    // count as the user's choice.
    connect(ui_->txtFolder, &QLineEdit::textEdited, this, [this] { folderChosen_ = true; });
    // The finished signal belongs to the watchers' common base class, so the int here need not
    // match the type of listing_.
    connect(&listing_, &QFutureWatcher<int>::finished, this, [this] {
        listButton_->setEnabled(true);
        // A non-empty second half means that the listing failed. Listeners then get -1, which
        // tells a failure from an API with 0 collections.
        const auto [entries, error] = listing_.result();
        if (!error.empty()) {
            ui_->lblProgress->setText(Text(error));
            emit collectionsListed(-1);
            return;
        }
        // Clearing and refilling the box changes its edit text, so what the user typed is kept
        // here and put back after the loop. The folder handler above runs on these changes too and
        // ends on the restored text.
        const QString typed = ui_->cmbCollection->currentText();
        ui_->cmbCollection->clear();
        for (const auto& entry : entries) {
            ui_->cmbCollection->addItem(Text(entry.id), Text(entry.title));
            ui_->cmbCollection->setItemData(ui_->cmbCollection->count() - 1,
                                            Text(entry.title + (entry.interval.empty() ? "" : " " + entry.interval)),
                                            Qt::ToolTipRole);
        }
        ui_->cmbCollection->setEditText(typed);
        ui_->lblProgress->setText(QString("%1 collections").arg(entries.size()));
        emit collectionsListed(static_cast<int>(entries.size()));
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // The choosers return at once: a batch may be running meanwhile.
    connect(ui_->cmdFromQuery, &QPushButton::clicked, this, [this] {
        dialogs_.ChooseOpenFileThen(this, kQueryFilter, [this](const sg::ChosenFile& chosen) { FillFromQueryFile(chosen.path); });
    });
    connect(ui_->cmdFolder, &QPushButton::clicked, this, [this] {
        // The choice goes through SetFolder, so the gateway listing question is asked before the
        // box changes.
        dialogs_.ChooseFolderThen(this, "Choose working folder", Bytes(ui_->txtFolder->text()),
                                  [this](const std::string& chosen) { SetFolder(chosen); });
    });
    connect(&job_, &QFutureWatcher<StacSearchOutcome>::finished, this, &StacSearchDialog::OnDone);
    connect(&job_, &QFutureWatcher<StacSearchOutcome>::progressTextChanged, this, [this](const QString& text) {
        // A progress text delivered after the run has ended is dropped, so it cannot replace the
        // final text set by OnDone.
        if (job_.isRunning()) ui_->lblProgress->setText(text);
    });
}

// Defined here, where ui_StacSearchDialog.h is included: the unique_ptr needs the complete Ui
// class to delete it, and the header merely declares it.
StacSearchDialog::~StacSearchDialog() = default;

void StacSearchDialog::SetFolder(const std::string& folder) {
    // A refusal leaves both the box and folderChosen_ as they were.
    if (!ConfirmFolder(folder)) return;
    folderChosen_ = true;
    ui_->txtFolder->setText(Text(folder));
}

void StacSearchDialog::SetBaseFolder(const std::string& base) {
    base_ = base.empty() ? QDir::homePath().toStdString() : base;
    // Drops an earlier choice: the box returns to the default folder and follows the collection
    // again.
    folderChosen_ = false;
    ui_->txtFolder->setText(Text(DefaultSearchFolder(base_, Bytes(ui_->cmbCollection->currentText()))));
}

// Asks only when the folder holds a listing, with No as the default answer. StartSearch calls it
// as well, because a typed folder does not pass through SetFolder.
bool StacSearchDialog::ConfirmFolder(const std::string& folder) {
    if (!HoldsGatewayListing(folder)) return true;
    const std::string text = "The folder " + folder + " holds a gateway listing (\"" + kGatewayListing +
                             "\"): it would take precedence over the STAC items written there. Use this folder?";
    return dialogs_.Message(this, text, sg::MsgIcon::Warning, sg::MsgButtons::YesNo, sg::MsgAnswer::No) ==
           sg::MsgAnswer::Yes;
}

void StacSearchDialog::CancelSearch() {
    if (!job_.isRunning() || !cancel_) return;
    // This is just a request. The buttons stay as they are until the worker has ended and OnDone
    // runs.
    cancel_->Cancel();
    ui_->lblProgress->setText("Cancelling …");
}

void StacSearchDialog::ListCollections() {
    if (listing_.isRunning()) return;
    const std::string url = Bytes(ui_->txtApiUrl->text());
    if (url.empty()) {
        ui_->lblProgress->setText("The API address is needed");
        return;
    }
    listButton_->setEnabled(false);
    ui_->lblProgress->setText("Listing the collections of " + Text(url) + " …");
    // Copied so that the worker does not touch the dialog's members.
    const StacCollectionsRunner runner = collectionsRunner_;
    listing_.setFuture(QtConcurrent::run([runner, url] {
        // Exceptions are turned into the pair's text on the worker, so the finished handler can
        // read the result without a throw. Both returns must give the same pair type for the
        // lambda to compile.
        try {
            return std::make_pair(runner(url), std::string());
        } catch (const std::exception& e) {
            return std::make_pair(std::vector<sg::stac::CollectionEntry>{}, std::string(e.what()));
        }
    }));
}

bool StacSearchDialog::FillFromQueryFile(const std::string& path) {
    try {
        const std::optional<std::string> text = sg::ReadWholeFile(path);
        // Thrown to the handler below, so an unreadable file and a malformed one end the same way,
        // with the reason on the progress line.
        if (!text) throw sg::StepError("Cannot read the query file \"" + path + "\"");
        const sg::stac::QueryBoxAndDates query = sg::stac::ReadQuerySearch(*text);
        const auto& b = query.bbox;
        // Reached after the whole text has been parsed, so a file that fails leaves both boxes
        // unchanged.
        ui_->txtBbox->setText(QString("%1,%2,%3,%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]));
        ui_->txtDatetime->setText(Text(query.datetime));
        ui_->lblProgress->setText("Box and dates from " + Text(path));
        return true;
    } catch (const std::exception& e) {
        ui_->lblProgress->setText(Text(e.what()));
        return false;
    }
}

// Input is checked before anything is changed: a refused box or folder returns with no folder
// made, no lock taken and no address remembered.
void StacSearchDialog::StartSearch() {
    if (job_.isRunning()) return;
    const std::string url = Bytes(ui_->txtApiUrl->text());
    const std::string folder = Bytes(ui_->txtFolder->text());
    sg::stac::SearchParameters parameters;
    // Empty parts are skipped, so "a, ,b" gives "a" and "b". An empty box gives no collections and
    // does not stop the search.
    for (const QString& part : ui_->cmbCollection->currentText().split(',', Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) parameters.collections.push_back(Bytes(part));
    }
    parameters.datetime = Bytes(ui_->txtDatetime->text());
    const std::string box = Bytes(ui_->txtBbox->text());
    // An empty box means no limit by place, but text that does not parse stops the search instead
    // of being ignored.
    if (!box.empty()) {
        parameters.bbox = sg::stac::ParseBbox(box);
        if (!parameters.bbox) {
            ui_->lblProgress->setText("The box is not west,south,east,north in degrees");
            return;
        }
    }
    if (maxCloud_->value() >= 0) parameters.maxCloud = maxCloud_->value();
    if (url.empty() || folder.empty()) {
        ui_->lblProgress->setText("The API address and the working folder are needed");
        return;
    }
    if (!ConfirmFolder(folder)) {
        ui_->lblProgress->setText("Choose another folder for the STAC items");
        return;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, ec);  // the default folder is made on first use
    // One run per folder: the lock is held by the search until it ends.
    std::shared_ptr<sg::FolderLock> lock;
    try {
        // Shared so that the worker's copy keeps the lock after this method returns; it is
        // released when the last copy goes.
        lock = std::make_shared<sg::FolderLock>(folder);
    } catch (const std::exception& e) {
        ui_->lblProgress->setText(Text(e.what()));
        emit searchFinished(false, Text(e.what()));
        return;
    }
    try {
        settings_.WriteSetting(kSection, kKeyApiUrl, url);
    } catch (const std::exception&) {
        // Not remembered this time; the search goes on.
    }
    // Kept for OnDone. It cannot change under a running search, as the check at the top turns away
    // a second start.
    folder_ = WithSeparator(folder);
    ui_->cmdSearch->setEnabled(false);
    cancelButton_->setEnabled(true);
    ui_->lblProgress->setText("Searching " + Text(url) + " …");
    const StacSearchRunner runner = runner_;
    const std::string path = folder_ + sg::stac::kItemsFileName;
    // A new one for each search, so an earlier cancel does not carry over.
    cancel_ = std::make_shared<sg::stac::SearchCancel>();
    // The worker holds copies only, and tells of its pages through the promise,
    // so the dialog may go while a search runs.
    job_.setFuture(QtConcurrent::run([runner, url, parameters, path, cancel = cancel_,
                                      lock](QPromise<StacSearchOutcome>& promise) {
        // Starts as not ok, and both handlers below leave it so; they fill in the text alone.
        StacSearchOutcome outcome;
        try {
            auto progress = [&promise](std::size_t page, std::size_t items) {
                promise.setProgressValueAndText(static_cast<int>(items),
                                                QString("Page %1: %2 items").arg(page).arg(items));
            };
            const sg::stac::SearchResult result = runner(url, parameters, path, progress, *cancel);
            outcome.ok = true;
            outcome.text = std::to_string(result.items) + " items in " + std::to_string(result.pages) +
                           (result.pages == 1 ? " page" : " pages") + ", written to " + path;
            for (const std::string& notice : result.Notices(parameters)) outcome.text += "\n" + notice;
        } catch (const sg::stac::SearchCancelled&) {
            outcome.text = "Search cancelled; nothing written";
        } catch (const std::exception& e) {
            outcome.text = e.what();
        }
        // Reached after success, cancel and error alike, so OnDone normally finds a result.
        promise.addResult(outcome);
    }));
}

void StacSearchDialog::OnDone() {
    ui_->cmdSearch->setEnabled(true);
    cancelButton_->setEnabled(false);
    // result() needs a result to be there; without one a failed outcome with no text is used.
    const StacSearchOutcome outcome = job_.future().resultCount() > 0 ? job_.result() : StacSearchOutcome{};
    ui_->lblProgress->setText(Text(outcome.text));
    // folder_ still names the folder of the run that just ended. The folder is handed on before
    // searchFinished is emitted, and not at all after a cancel or an error.
    if (outcome.ok && opened_) opened_(folder_);
    emit searchFinished(outcome.ok, Text(outcome.text));
}

} // namespace sg::ui
