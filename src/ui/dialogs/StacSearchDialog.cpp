#include "ui/dialogs/StacSearchDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <fstream>
#include <iterator>
#include <memory>

#include "download/UrlFetcher.h"
#include "net/CurlFetcher.h"
#include "state/ReplaceFile.h"
#include "stac/QuerySearch.h"
#include "stac/StacItems.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "ui/dialogs/WindowDialogs.h"

namespace sg::ui {
namespace {

constexpr const char* kSection = "STAC";
constexpr const char* kKeyApiUrl = "ApiUrl";
constexpr const char* kQueryFilter = "Query file (*.query) (*.query)";

std::string Bytes(const QString& text) { return text.trimmed().toUtf8().toStdString(); }
QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())); }

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

StacSearchRunner CurlStacSearchRunner() {
    return [](const std::string& apiUrl, const sg::stac::SearchParameters& parameters,
              const sg::stac::SearchProgress& progress) {
        sg::net::CurlFetcher fetcher;
        auto fetch = [&fetcher](const sg::stac::SearchRequest& request) {
            const sg::HttpAnswer answer =
                fetcher.Send(sg::HttpRequest{request.url, request.method, request.body, true});
            return sg::stac::SearchAnswer{answer.status, answer.body};
        };
        return sg::stac::SearchAllPages(apiUrl, parameters, 0, fetch, progress);
    };
}

StacSearchDialog::StacSearchDialog(sg::SettingsStore& settings, WindowDialogs& dialogs, StacSearchRunner runner,
                                   std::function<void(const std::string& folder)> opened, QWidget* parent)
    : QDialog(parent), settings_(settings), dialogs_(dialogs), runner_(std::move(runner)), opened_(std::move(opened)) {
    setObjectName("frmStacSearch");
    setWindowTitle("Search a STAC archive");
    auto* form = new QFormLayout;
    txtApiUrl = new QLineEdit(this);
    txtApiUrl->setObjectName("txtApiUrl");
    txtApiUrl->setPlaceholderText("https://…/v1");
    try {
        txtApiUrl->setText(Text(settings_.ReadSetting(kSection, kKeyApiUrl)));
    } catch (const std::exception&) {
        // Nothing remembered: the box starts empty.
    }
    txtCollection = new QLineEdit(this);
    txtCollection->setObjectName("txtCollection");
    txtCollection->setPlaceholderText("landsat-c2l1 (several separated by commas)");
    txtBbox = new QLineEdit(this);
    txtBbox->setObjectName("txtBbox");
    txtBbox->setPlaceholderText("west,south,east,north");
    txtDatetime = new QLineEdit(this);
    txtDatetime->setObjectName("txtDatetime");
    txtDatetime->setPlaceholderText("1999-07-01T00:00:00Z/2000-12-31T23:59:59Z");
    cmdFromQuery = new QPushButton("From query file…", this);
    cmdFromQuery->setObjectName("cmdFromQuery");
    txtFolder = new QLineEdit(this);
    txtFolder->setObjectName("txtFolder");
    cmdFolder = new QPushButton("...", this);
    cmdFolder->setObjectName("cmdFolder");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtFolder, 1);
    folderRow->addWidget(cmdFolder);
    form->addRow("API address:", txtApiUrl);
    form->addRow("Collection:", txtCollection);
    form->addRow("Box:", txtBbox);
    form->addRow("Dates:", txtDatetime);
    form->addRow("", cmdFromQuery);
    form->addRow("Working folder:", folderRow);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName("lblProgress");
    lblProgress->setWordWrap(true);
    cmdSearch = new QPushButton("Search", this);
    cmdSearch->setObjectName("cmdSearch");
    cmdSearch->setDefault(true);
    auto* cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblProgress);
    layout->addLayout(buttons);
    resize(480, sizeHint().height());

    connect(cmdSearch, &QPushButton::clicked, this, &StacSearchDialog::StartSearch);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // The choosers return at once: a batch may be running meanwhile.
    connect(cmdFromQuery, &QPushButton::clicked, this, [this] {
        dialogs_.ChooseOpenFileThen(this, kQueryFilter, [this](const sg::ChosenFile& chosen) { FillFromQueryFile(chosen.path); });
    });
    connect(cmdFolder, &QPushButton::clicked, this, [this] {
        dialogs_.ChooseFolderThen(this, "Choose working folder", Bytes(txtFolder->text()),
                                  [this](const std::string& chosen) { SetFolder(chosen); });
    });
    connect(&job_, &QFutureWatcher<StacSearchOutcome>::finished, this, &StacSearchDialog::OnDone);
    connect(&job_, &QFutureWatcher<StacSearchOutcome>::progressTextChanged, this, [this](const QString& text) {
        if (job_.isRunning()) lblProgress->setText(text);
    });
}

void StacSearchDialog::SetFolder(const std::string& folder) { txtFolder->setText(Text(folder)); }

bool StacSearchDialog::FillFromQueryFile(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw sg::StepError("Cannot read the query file \"" + path + "\"");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const sg::stac::QueryBoxAndDates query = sg::stac::ReadQuerySearch(text);
        const auto& b = query.bbox;
        txtBbox->setText(QString("%1,%2,%3,%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]));
        txtDatetime->setText(Text(query.datetime));
        lblProgress->setText("Box and dates from " + Text(path));
        return true;
    } catch (const std::exception& e) {
        lblProgress->setText(Text(e.what()));
        return false;
    }
}

void StacSearchDialog::StartSearch() {
    if (job_.isRunning()) return;
    const std::string url = Bytes(txtApiUrl->text());
    const std::string folder = Bytes(txtFolder->text());
    sg::stac::SearchParameters parameters;
    for (const QString& part : txtCollection->text().split(',', Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) parameters.collections.push_back(Bytes(part));
    }
    parameters.datetime = Bytes(txtDatetime->text());
    const std::string box = Bytes(txtBbox->text());
    if (!box.empty()) {
        parameters.bbox = sg::stac::ParseBbox(box);
        if (!parameters.bbox) {
            lblProgress->setText("The box is not west,south,east,north in degrees");
            return;
        }
    }
    if (url.empty() || folder.empty()) {
        lblProgress->setText("The API address and the working folder are needed");
        return;
    }
    try {
        settings_.WriteSetting(kSection, kKeyApiUrl, url);
    } catch (const std::exception&) {
        // Not remembered this time; the search goes on.
    }
    folder_ = WithSeparator(folder);
    cmdSearch->setEnabled(false);
    lblProgress->setText("Searching " + Text(url) + " …");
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
    cmdSearch->setEnabled(true);
    const StacSearchOutcome outcome = job_.future().resultCount() > 0 ? job_.result() : StacSearchOutcome{};
    lblProgress->setText(Text(outcome.text));
    if (outcome.ok && opened_) opened_(folder_);
    emit searchFinished(outcome.ok, Text(outcome.text));
}

} // namespace sg::ui
