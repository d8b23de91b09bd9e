/*
 * Collects a STAC search from the boxes, runs it on a worker thread and writes the items into the
 * chosen folder. StartSearch checks the input on the GUI thread, then hands copies to the worker,
 * which calls the runner and replaces the items file only once the whole search has returned. A
 * std::exception there becomes the text of a StacSearchOutcome. The watcher job_ brings page texts
 * and the end back to the GUI thread, where OnDone shows the outcome and, on success, passes
 * folder_ to the opened_ callback.
 */
#include "ui/dialogs/StacSearchDialog.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "download/UrlFetcher.h"
#include "net/CurlFetcher.h"
#include "stac/QuerySearch.h"
#include "stac/StacItems.h"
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
constexpr const char* kQueryFilter = "Query file (*.query) (*.query)";

// Outer blanks go here, so a box holding only blanks counts as empty in StartSearch's checks.
std::string Bytes(const QString& text) { return text.trimmed().toUtf8().toStdString(); }
QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())); }

} // namespace

StacSearchRunner CurlStacSearchRunner() {
    // Each call makes its own fetcher, on the thread that calls the runner. The fetch callback
    // holds it by reference, so it has to live until SearchAllPages has returned.
    return [](const std::string& apiUrl, const sg::stac::SearchParameters& parameters,
              const sg::stac::SearchProgress& progress) {
        sg::net::CurlFetcher fetcher;
        auto fetch = [&fetcher](const sg::stac::SearchRequest& request) {
            const sg::download::HttpAnswer answer =
                fetcher.Send(sg::download::HttpRequest{request.url, request.method, request.body, true});
            return sg::stac::SearchAnswer{answer.status, answer.body};
        };
        return sg::stac::SearchAllPages(apiUrl, parameters, 0, fetch, progress);
    };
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
    resize(480, sizeHint().height());

    connect(ui_->cmdSearch, &QPushButton::clicked, this, &StacSearchDialog::StartSearch);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // The choosers return at once: a batch may be running meanwhile.
    connect(ui_->cmdFromQuery, &QPushButton::clicked, this, [this] {
        dialogs_.ChooseOpenFileThen(this, kQueryFilter, [this](const sg::ChosenFile& chosen) { FillFromQueryFile(chosen.path); });
    });
    connect(ui_->cmdFolder, &QPushButton::clicked, this, [this] {
        dialogs_.ChooseFolderThen(this, "Choose working folder", Bytes(ui_->txtFolder->text()),
                                  [this](const std::string& chosen) { SetFolder(chosen); });
    });
    connect(&job_, &QFutureWatcher<StacSearchOutcome>::finished, this, &StacSearchDialog::OnDone);
    connect(&job_, &QFutureWatcher<StacSearchOutcome>::progressTextChanged, this, [this](const QString& text) {
        // Texts arrive through the event loop; one delivered after the worker has ended is
        // dropped, so that it cannot overwrite the outcome.
        if (job_.isRunning()) ui_->lblProgress->setText(text);
    });
}

StacSearchDialog::~StacSearchDialog() = default;

void StacSearchDialog::SetFolder(const std::string& folder) { ui_->txtFolder->setText(Text(folder)); }

bool StacSearchDialog::FillFromQueryFile(const std::string& path) {
    try {
        const std::optional<std::string> text = sg::ReadWholeFile(path);
        if (!text) throw sg::StepError("Cannot read the query file \"" + path + "\"");
        // The file is read and parsed before either box is set, so a failure leaves both as they
        // were.
        const sg::stac::QueryBoxAndDates query = sg::stac::ReadQuerySearch(*text);
        const auto& b = query.bbox;
        // Written in the comma form that StartSearch later gives to ParseBbox: -10, 35, 5 and 45
        // become "-10,35,5,45".
        ui_->txtBbox->setText(QString("%1,%2,%3,%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]));
        ui_->txtDatetime->setText(Text(query.datetime));
        ui_->lblProgress->setText("Box and dates from " + Text(path));
        return true;
    } catch (const std::exception& e) {
        ui_->lblProgress->setText(Text(e.what()));
        return false;
    }
}

void StacSearchDialog::StartSearch() {
    // The button is disabled during a search, but this method is public: a second call must not
    // replace folder_ or the watched future while a search runs.
    if (job_.isRunning()) return;
    const std::string url = Bytes(ui_->txtApiUrl->text());
    const std::string folder = Bytes(ui_->txtFolder->text());
    sg::stac::SearchParameters parameters;
    for (const QString& part : ui_->txtCollection->text().split(',', Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops "" but keeps blanks, hence this second test: "a, ,b," gives the two
        // collections "a" and "b".
        if (!part.trimmed().isEmpty()) parameters.collections.push_back(Bytes(part));
    }
    parameters.datetime = Bytes(ui_->txtDatetime->text());
    const std::string box = Bytes(ui_->txtBbox->text());
    // An empty box leaves bbox unset. Text that does not parse ends the call here, before the
    // address is stored or the button disabled.
    if (!box.empty()) {
        parameters.bbox = sg::stac::ParseBbox(box);
        if (!parameters.bbox) {
            ui_->lblProgress->setText("The box is not west,south,east,north in degrees");
            return;
        }
    }
    if (url.empty() || folder.empty()) {
        ui_->lblProgress->setText("The API address and the working folder are needed");
        return;
    }
    try {
        settings_.WriteSetting(kSection, kKeyApiUrl, url);
    } catch (const std::exception&) {
        // Not remembered this time; the search goes on.
    }
    folder_ = WithSeparator(folder);
    ui_->cmdSearch->setEnabled(false);
    ui_->lblProgress->setText("Searching " + Text(url) + " …");
    const StacSearchRunner runner = runner_;
    const std::string path = folder_ + sg::stac::kItemsFileName;
    // The worker holds copies only, and tells of its pages through the promise,
    // so the dialog may go while a search runs.
    job_.setFuture(QtConcurrent::run([runner, url, parameters, path](QPromise<StacSearchOutcome>& promise) {
        StacSearchOutcome outcome;
        try {
            auto progress = [&promise](std::size_t page, std::size_t items) {
                promise.setProgressValueAndText(static_cast<int>(items),
                                                QString("Page %1: %2 items").arg(page).arg(items));
            };
            const sg::stac::SearchResult result = runner(url, parameters, progress);
            sg::ReplaceFile(path, result.collection, sg::ReplaceOptions::Synced());
            outcome.ok = true;
            outcome.text = std::to_string(result.items) + " items in " + std::to_string(result.pages) +
                           (result.pages == 1 ? " page" : " pages") + ", written to " + path;
        } catch (const std::exception& e) {
            outcome.text = e.what();
        }
        promise.addResult(outcome);
    }));
}

void StacSearchDialog::OnDone() {
    ui_->cmdSearch->setEnabled(true);
    // A future without a result cannot be asked for one, so the count is tested first; the
    // fallback is a failed outcome with an empty text.
    const StacSearchOutcome outcome = job_.future().resultCount() > 0 ? job_.result() : StacSearchOutcome{};
    ui_->lblProgress->setText(Text(outcome.text));
    // The callback runs before searchFinished is emitted, so a receiver of that signal finds it
    // already done.
    if (outcome.ok && opened_) opened_(folder_);
    emit searchFinished(outcome.ok, Text(outcome.text));
}

} // namespace sg::ui
