#pragma once
// frmStart (StartWindow.ui): the main window. It owns the one DownloadState,
// the two file channels and the query dialogs' memory for the life of the
// process, carries every control the working procedures read and write (on
// its four tabs), and wires each event to its handler.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "download/RunControl.h"
#include "download/RunView.h"
#include "download/StacFolderIntake.h"
#include "download/UrlFetcher.h"
#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "query/QueryForm.h"
#include "query/QueryHandlers.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/Dialogs.h"
#include "state/ProgramEnd.h"
#include "ui/preview/ImagePreviewHost.h"
#include "ui/dialogs/LoginPropDialog.h"
#include "ui/dialogs/RunReportWindow.h"
#include "ui/scenes/SceneDialogs.h"
#include "ui/scenes/ScenesWindow.h"
#include "ui/dialogs/ServersInfoWindow.h"
#include "ui/dialogs/StacSearchDialog.h"
#include "ui/dialogs/WelcomeLauncher.h"

class QLabel;
class QLineEdit;

namespace sg {
class SettingsStore;
struct HostsConfig;
} // namespace sg

namespace sg::download {
class UrlFetcher;
} // namespace sg::download

namespace sg::webengine {
class BrowserHost;
} // namespace sg::webengine

namespace sg::ui {
class LoginPropDialog;
class ProgramStarter;
class QtEventLoop;
class ServersInfoWindow;
class WindowDialogs;
namespace Ui {
class StartWindow;
}

// What the main window works with; all of it outlives the window.
struct StartWindowServices {
    sg::SettingsStore& settings;
    const sg::HostsConfig& hosts;
    sg::download::UrlFetcher& fetcher;
    QtEventLoop& loop;
    webengine::BrowserHost& browser;
    ProgramStarter& starter;
    WindowDialogs& dialogs;
    // Transfers side by side for a STAC folder's "Parallel downloads" above 1
    // (none: one at a time through the fetcher).
    std::function<std::unique_ptr<sg::download::ParallelFetcher>(int jobs)> parallel{};
};

class StartWindow : public QMainWindow,
                    public sg::listing::ListingView,
                    public sg::listing::ProgressView,
                    public sg::download::RunView,
                    public sg::query::QueryForm,
                    public sg::Dialogs,
                    public sg::ProgramEnd {
    Q_OBJECT
public:
    explicit StartWindow(StartWindowServices services, QWidget* parent = nullptr);
    ~StartWindow() override;

    // The operations the working procedures use.
    // The listing's controls of the "Go on" tab.
    std::string Text(sg::listing::ListingBox box) override;
    void SetText(sg::listing::ListingBox box, const std::string& text) override;
    void SelectServer(int index) override;
    std::string ServerText() override;
    std::string GatewayVerCaption() override;
    void SetGatewayVerCaption(const std::string& caption) override;
    void SetCountCaption(const std::string& caption) override;
    // The status bar and the progress bar.
    void SetStatusText(int panel, const std::string& text) override;
    void SetProgressRange(double minimum, double maximum) override;
    void SetProgressValue(double value) override;
    void SetProgressText(const std::string& text) override;
    // A batch run.
    void BatchStarted() override;
    void BatchEnded() override;
    void ShowWait(const std::string& text, int secondsLeft) override;
    void SetWarningVisible(bool visible) override;
    bool PreviewTicked() override;
    // The Query tab.
    std::string Text(sg::query::QueryBox box) override;
    void SetText(sg::query::QueryBox box, const std::string& text) override;
    void SelectTab(int index) override;
    // The dialogs and the end of the program.
    sg::MsgAnswer Message(const std::string& text, sg::MsgIcon icon = sg::MsgIcon::None,
                          sg::MsgButtons buttons = sg::MsgButtons::Ok,
                          sg::MsgAnswer defaultAnswer = sg::MsgAnswer::Ok) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) override;
    std::optional<sg::ChosenFile> ChooseOpenFile(const std::string& filter) override;
    void EndProgram(int exitCode) override;

    sg::DownloadState& State() { return state_; }
    sg::FileChannels& Files() { return files_; }
    ImagePreviewHost& Preview() { return preview_; }
    bool OperationRunning() const { return operationRunning_; }
    // A batch runs; Begin reads "Stop" meanwhile.
    bool BatchRunning() const { return batchRunning_; }
    // The requests to the batch under way (a stop) and the ledger of the last run.
    sg::download::RunControl& Run() { return runControl_; }
    LoginPropDialog* LoginDialog() const { return loginDialog_; }
    ServersInfoWindow* ServersInfo() const { return serversInfo_; }
    RunReportWindow* RunReport() const { return runReport_; }
    ScenesWindow* Scenes() const { return scenes_; }
    // The Scenes window on the working folder, opened or brought forward;
    // nullptr when the folder's scenes cannot be read (the reason was shown).
    ScenesWindow* ShowScenes();
    // Takes `folder` in as a folder chosen with "..." is (the same intake,
    // messages and settings); nothing while another operation runs.
    void OpenWorkFolder(const std::string& folder);
    // "Search a STAC archive…", opened or brought forward.
    StacSearchDialog* ShowStacSearch();
    StacSearchDialog* StacSearch() const { return stacSearch_; }
    // What runs the dialog's searches (the URL fetcher over libcurl unless set).
    void SetStacSearchRunner(StacSearchRunner runner) { stacRunner_ = std::move(runner); }
    // The kind of listing the last folder choice took in.
    sg::download::ChosenListing Listing() const { return listing_; }

    // Whether Enter in the window presses Begin. Not after a run has ended
    // (its closing box was closed with Enter, maybe): only once the user has
    // done something else in the window (a click, another key).
    bool EnterPressesBegin() const { return enterArmed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    // Status panel 2 as wide as its message needs, panel 1 giving way.
    void FitStatusPanels();
    void ConnectHandlers();
    void RunStartUpSteps();

    // Runs an operation that shares the state and the channels; refused while
    // another one runs. Failures are shown in a message box.
    void RunOperation(const std::function<void()>& body);

    void OnBrowse();
    // Every way a folder is chosen ("...", a typed folder, a STAC search, the
    // command line): nothing of the previous folder stays, a gateway listing
    // is looked at before it is taken in, and Begin is available only once
    // the folder's listing (or STAC items) has been read in.
    void TakeInFolder(const std::string& folder);
    // The same inside an operation that is already running.
    void TakeInChosenFolder(const std::string& folder);
    // Clears what the window shows of a folder: range, data centre, version,
    // count, progress, and makes Begin unavailable.
    void ForgetFolder();
    // After a folder choice: the browser box goes with the gateway's listings only.
    void TakeListing(sg::download::ChosenListing listing, int scenes);
    // Panel 2 tells of images missing before the resume index in the From box.
    void TellMissingBeforeResume();
    void OnBegin();
    void OnCancel();
    void OnShowToggled(bool ticked);
    void OnEnlargeToggled(bool ticked);
    void OnBrowseQuery();
    void OnQuery();
    void OnLoadQuery();
    void OnLoginProp();
    void OnServersInfo();
    void OnRunReport();
    void OnFetchMissing();
    // A batch over the range of the From and To boxes, or over the missing images only.
    void RunBatchOperation(bool onlyMissing);
    // The Run report window, opened or brought forward, with the working folder's last report.
    void ShowRunReport();
    sg::review::SceneCatalogue ReadScenes(const std::string& folder);

    QLineEdit* BoxFor(sg::listing::ListingBox box) const;
    QLineEdit* BoxFor(sg::query::QueryBox box) const;

    StartWindowServices services_;
    sg::DownloadState state_;
    sg::FileChannels files_;
    sg::query::QueryMemory queryMemory_;
    ImagePreviewHost preview_;
    WelcomeLauncher launcher_;
    bool operationRunning_ = false;
    sg::download::RunControl runControl_;
    bool batchRunning_ = false;
    bool endAfterBatch_ = false;  // Cancel came during a batch: end once it has unwound
    // The run has ended: its closing message is the next, shown as a box that
    // waits for nobody (window-modal, returning at once).
    bool closingMessage_ = false;
    bool runStarted_ = false;  // from BatchStarted to the first BatchEnded
    bool enterArmed_ = true;
    void DisarmEnter();

    std::unique_ptr<Ui::StartWindow> ui_;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};

    QPointer<LoginPropDialog> loginDialog_;
    QPointer<ServersInfoWindow> serversInfo_;
    QPointer<RunReportWindow> runReport_;
    QtSceneDialogs sceneDialogs_;
    QPointer<ScenesWindow> scenes_;
    QPointer<StacSearchDialog> stacSearch_;
    StacSearchRunner stacRunner_ = CurlStacSearchRunner();
    sg::download::ChosenListing listing_ = sg::download::ChosenListing::None;
    // A folder was chosen and its listing could not be read in: no batch until another is.
    bool folderRefused_ = false;
};

} // namespace sg::ui
