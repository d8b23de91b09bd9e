#include "ui/main/StartWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>

#include "download/BatchSession.h"
#include "download/CancelSteps.h"
#include "download/StacBatch.h"
#include "download/BatchTexts.h"
#include "download/RunReport.h"
#include "listing/ListingContext.h"
#include "listing/ImageNaming.h"
#include "listing/ListingIntake.h"
#include "listing/MissingImages.h"
#include "review/SceneCatalogue.h"
#include "state/DataCentres.h"
#include "state/TextValues.h"
#include "state/SettingsStore.h"
#include "state/RunEnding.h"
#include "state/StepError.h"
#include "ui/main/AboutTab.h"
#include "webengine/BrowserHost.h"
#include "ui/main/GoOnTab.h"
#include "ui/main/ListingCheck.h"
#include "review/SceneSource.h"
#include "state/FolderPath.h"
#include "ui/dialogs/LoginPropDialog.h"
#include "ui/widgets/MiddleElidedLabel.h"
#include "qtshared/ProgramIcon.h"
#include "ui/main/QtEventLoop.h"
#include "ui/main/QueryTab.h"
#include "ui/dialogs/RunReportWindow.h"
#include "ui/dialogs/ServersInfoWindow.h"
#include "review/SceneCatalogue.h"
#include "ui/dialogs/WindowDialogs.h"
#include "download/UrlFetcher.h"
#include "ui_StartWindow.h"
#include "version.h"

namespace sg::ui {
namespace {

constexpr int kClientWidth = 352;
constexpr int kClientHeight = 188;
// The least width of status panel 1, when panel 2 needs the room.
constexpr int kLeastPanel1 = 24;

QFont ControlFont() {
    QFont font("Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    // Narrow letters, as the small dialog fonts the layout is made for.
    font.setStretch(QFont::SemiCondensed);
    return font;
}

// The menu bar answers Alt alone, as F10 does, in every style: the first menu
// is highlighted and the arrow keys and the underlined letters go on from it.
class AltKeyMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
// Shows a window; one already open comes to the front instead.
void BringForward(QWidget* window) {
    const bool wasVisible = window->isVisible();
    window->show();
    if (wasVisible) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace

StartWindow::StartWindow(StartWindowServices services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      services_(services),
      launcher_(services.hosts, services.starter,
                [this](const std::string& text) { services_.dialogs.Notice(this, text, sg::MsgIcon::Warning); }),
      ui_(std::make_unique<Ui::StartWindow>()),
      sceneDialogs_(services.dialogs) {
    setWindowIcon(qtshared::ProgramIcon());
    // Before the form, so that every control takes it; a form holds neither
    // fractions of a point nor a letter width.
    setFont(ControlFont());
    ui_->setupUi(this);
    QFont tabFont = ControlFont();
    tabFont.setBold(true);
    ui_->SSTab1->tabBar()->setFont(tabFont);

    BuildMenus();
    BuildStatusBar();
    ConnectHandlers();
    RunStartUpSteps();

    // The client area below the menu bar is fixed; the status bar takes its lower edge.
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(158, 273);
}

StartWindow::~StartWindow() {
    services_.browser.SetClosedHandler(nullptr);  // the browser may outlive this window
    // The login dialog and the Servers Info window have no owner; they work on
    // what this window holds, so they go with it.
    delete loginDialog_.data();
    delete serversInfo_.data();
    delete runReport_.data();
    delete scenes_.data();
    delete stacSearch_.data();
    if (!enterArmed_) qApp->removeEventFilter(this);
}

void StartWindow::BuildMenus() {
    connect(ui_->mnuLoginProp, &QAction::triggered, this, &StartWindow::OnLoginProp);

    // The gateways of the data centres, in the table's order.
    QMenu* openServer = ui_->openserver;
    std::set<char> letters;  // the underlined letters taken so far
    for (const sg::DataCentre& row : sg::kDataCentres) {
        const std::string centre = row.name;
        // The underlined letter: the centre's first, or the place's when that one is taken (EOSDIS after EDC).
        const bool taken = !letters.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(centre[0])))).second;
        const std::string caption = taken ? centre + "-&" + row.menuPlace : "&" + centre + "-" + row.menuPlace;
        QAction* action = openServer->addAction(QString::fromStdString(caption));
        action->setObjectName(row.menuItem);
        if (!row.welcomeHost) {
            action->setEnabled(false);
            continue;
        }
        connect(action, &QAction::triggered, this, [this, centre] { launcher_.OpenCentre(centre); });
    }
    // Today's archives, after the gateways of the data centres.
    openServer->addSeparator();
    QAction* stacSearch = openServer->addAction("Search a &STAC archive…");
    stacSearch->setObjectName("mnuStacSearch");
    connect(stacSearch, &QAction::triggered, this, &StartWindow::ShowStacSearch);

    // Commands on the menu bar itself.
    connect(ui_->mnuServersInfo, &QAction::triggered, this, &StartWindow::OnServersInfo);
    connect(ui_->mnuRunReport, &QAction::triggered, this, &StartWindow::OnRunReport);
    connect(ui_->mnuScenes, &QAction::triggered, this, &StartWindow::ShowScenes);

    // Alt and F10 reach the menu bar from the keyboard, the underlined letters its menus and commands.
    auto* style = new AltKeyMenuStyle;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty()) menuBar()->setActiveAction(menuBar()->actions().first());
    });
}

void StartWindow::BuildStatusBar() {
    QStatusBar* bar = ui_->StatusBar1;
    for (int i = 0; i < 3; ++i) {
        auto* panel = new MiddleElidedLabel(bar);
        panel->setObjectName(QString("Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i] = panel;
    }
    // Panel 1 gives up its room to the message of panel 2 (a countdown, say)
    // as far as that needs it, down to a sliver; a message longer than both
    // is cut out in the middle instead of widening the window. Panel 3 holds
    // any item number.
    panels_[0]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    panels_[0]->setMinimumWidth(kLeastPanel1);
    panels_[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panels_[1]->setMinimumWidth(40);
    panels_[2]->setFixedWidth(44);
    for (int i = 0; i < 3; ++i) bar->addWidget(panels_[i], i == 1 ? 1 : 0);
    // Panel 3's frame clear of the window's edge (the bar has no size grip: the window is fixed).
    bar->setSizeGripEnabled(false);
    bar->setContentsMargins(0, 0, 2, 0);
    panels_[0]->setText("Current operation");
    bar->installEventFilter(this);  // its resize fits the panels anew
}

void StartWindow::FitStatusPanels() {
    // Panel 2 asks for its message's width, within what panels 1 and 2 share.
    if (!panels_[1]) return;
    const QString text = panels_[1]->text();
    const QMargins frame = panels_[1]->contentsMargins();
    const int wanted = text.isEmpty() ? 40
                                      : panels_[1]->fontMetrics().horizontalAdvance(text) + frame.left() + frame.right() +
                                            2 * panels_[1]->margin() + 2;
    const int shared = panels_[0]->width() + panels_[1]->width();
    const int room = ui_->StatusBar1->isVisible() ? shared - kLeastPanel1 : wanted;
    const int least = std::max(40, std::min(wanted, room));
    if (panels_[1]->minimumWidth() != least) panels_[1]->setMinimumWidth(least);
}

void StartWindow::ConnectHandlers() {
    GoOnTab* goOn = ui_->tabGoOn;
    connect(goOn, &GoOnTab::browseClicked, this, &StartWindow::OnBrowse);
    // Enter in the box takes the folder typed there, as "..." takes a chosen one.
    connect(goOn, &GoOnTab::workFolderEntered, this, [this] {
        const QLineEdit* box = ui_->tabGoOn->Box(sg::listing::ListingBox::WorkFolder);
        if (batchRunning_ || box->isReadOnly()) return;
        const std::string typed = box->text().toStdString();
        std::error_code ec;
        if (!std::filesystem::is_directory(typed, ec)) {
            // The chooser gives only folders that are there; a typed one may not be.
            services_.dialogs.Notice(this, "There is no folder " + typed + ".", sg::MsgIcon::Warning);
            return;
        }
        OpenWorkFolder(typed);
    });
    connect(goOn, &GoOnTab::beginClicked, this, &StartWindow::OnBegin);
    connect(goOn, &GoOnTab::cancelClicked, this, &StartWindow::OnCancel);
    connect(goOn, &GoOnTab::showToggled, this, &StartWindow::OnShowToggled);
    connect(goOn, &GoOnTab::enlargeToggled, this, &StartWindow::OnEnlargeToggled);
    QueryTab* query = ui_->tabQuery;
    connect(query, &QueryTab::browseQueryClicked, this, &StartWindow::OnBrowseQuery);
    connect(query, &QueryTab::queryClicked, this, &StartWindow::OnQuery);
    connect(query, &QueryTab::loadQueryClicked, this, &StartWindow::OnLoadQuery);
    connect(ui_->tabAboutHelp, &AboutTab::versionClicked, this, [this] { launcher_.OpenAuthor(); });

    // The windows tell when they are being closed; their boxes are cleared then.
    preview_.SetClosedHandler([this] { ui_->tabGoOn->SetShowTicked(false); });
    services_.browser.SetClosedHandler([this] { ui_->tabGoOn->SetEnlargeTicked(false); });
}

void StartWindow::RunStartUpSteps() {
    GoOnTab* goOn = ui_->tabGoOn;
    goOn->Box(sg::listing::ListingBox::To)->setText(QString());
    goOn->Box(sg::listing::ListingBox::From)->setText(QString());
    goOn->SelectServer(sg::kUndeterminedIndex);
    try {
        state_.workFolder = services_.settings.ReadSetting(sg::kSectionDirectories, sg::kKeyWorkfolder);
    } catch (const std::exception&) {
        state_.workFolder.clear();  // start-up reports nothing
    }
    goOn->SetWarningVisible(false);
    ui_->SSTab1->setCurrentIndex(1);
    ui_->SSTab1->setTabEnabled(0, false);
    ui_->SSTab1->setTabEnabled(3, false);
    ui_->tabAboutHelp->SetVersionText(QString("Version: %1.%2.%3").arg(sg::kVersionMajor).arg(sg::kVersionMinor).arg(sg::kVersionPatch));
}

void StartWindow::closeEvent(QCloseEvent* event) {
    try {
        services_.fetcher.CancelTransfer();
    } catch (...) {
    }
    preview_.ClosePreview();
    services_.browser.CloseWindow();
    // The windows that show this window's folder go with it.
    if (scenes_) scenes_->close();
    if (runReport_) runReport_->close();
    // A batch that is running stops at its next pump.
    services_.loop.Stop().Request(sg::RunEnding::Interrupted);
    event->accept();
}

void StartWindow::keyPressEvent(QKeyEvent* event) {
    // Keys no control took: Enter presses Begin, Esc presses Cancel.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & ~Qt::KeypadModifier) break;
        event->accept();
        // Enter in the working-folder box took the folder typed there.
        if (focusWidget() == ui_->tabGoOn->Box(sg::listing::ListingBox::WorkFolder)) return;
        // The Enter that closed a run's box, held or pressed twice, starts no new run.
        if (!enterArmed_ || event->isAutoRepeat()) return;
        ui_->tabGoOn->ClickBegin();
        return;
    case Qt::Key_Escape:
        if (event->modifiers() != Qt::NoModifier) break;
        event->accept();
        ui_->tabGoOn->ClickCancel();
        return;
    default:
        break;
    }
    QMainWindow::keyPressEvent(event);
}

void StartWindow::DisarmEnter() {
    if (!enterArmed_) return;
    enterArmed_ = false;
    qApp->installEventFilter(this);
}

bool StartWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->StatusBar1 && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        QTimer::singleShot(0, this, &StartWindow::FitStatusPanels);
    }
    // Enter presses Begin again once the user does something else in the window.
    if (!enterArmed_ && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        bool other = event->type() == QEvent::MouseButtonPress;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            other = key != Qt::Key_Return && key != Qt::Key_Enter;
            // Begin itself, where the focus comes back to after the box, takes no Enter either.
            if (!other && watched == ui_->tabGoOn->BeginButton()) return true;
        }
        if (other) {
            enterArmed_ = true;
            qApp->removeEventFilter(this);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void StartWindow::RunOperation(const std::function<void()>& body) {
    if (operationRunning_) return;  // never two operations on one state
    operationRunning_ = true;
    struct Reset {
        bool& flag;
        bool& closing;
        ~Reset() { flag = closing = false; }
    } reset{operationRunning_, closingMessage_};
    try {
        body();
    } catch (const sg::RunEnded&) {
        // The main window has gone, or the program was told to end (only test
        // doubles come back then): nothing more runs, nothing is shown.
    } catch (const std::exception& e) {
        if (!services_.loop.Stop().Requested()) Message(e.what(), sg::MsgIcon::Critical);
    }
}

void StartWindow::OnBrowse() {
    RunOperation([this] {
        const std::optional<std::string> chosen = ChooseFolder("Choose working folder", state_.workFolder);
        if (!chosen) return;  // a cancelled choice leaves the folder as it was
        TakeInChosenFolder(*chosen);
    });
}

void StartWindow::OpenWorkFolder(const std::string& folder) { TakeInFolder(folder); }

void StartWindow::ForgetFolder() {
    GoOnTab* goOn = ui_->tabGoOn;
    // The range is the new folder's: From from its "lastfile" or empty, To empty.
    goOn->Box(sg::listing::ListingBox::From)->setText(QString());
    goOn->Box(sg::listing::ListingBox::To)->setText(QString());
    goOn->SelectServer(8);
    goOn->SetGatewayVer("EOS Gateway Ver: ");
    goOn->SetCount("0 of 0");
    goOn->SetProgressRange(0, 100);
    SetProgressText("");
    goOn->SetWarningVisible(false);
    // The previous folder's listing is not the batch's to read any more.
    state_.listingPath.clear();
    state_.temp0Path.clear();
    state_.itemCount = 0;
    listing_ = sg::download::ChosenListing::None;
    folderRefused_ = true;
    goOn->SetBeginAvailable(false);
}

void StartWindow::TakeInFolder(const std::string& folder) {
    RunOperation([this, folder] { TakeInChosenFolder(folder); });
}

void StartWindow::TakeInChosenFolder(const std::string& folder) {
    {
        ForgetFolder();
        sg::listing::ListingContext ctx{state_, files_, *this, *this, *this, *this, services_.settings, services_.loop,
                               services_.hosts};
        int scenes = 0;
        if (sg::review::DetectFolderListing(folder) != sg::review::FolderListing::Stac) {
            // A listing that holds no scene is told as such, before any question of the login.
            const ListingCheck check = CheckListing(sg::WithSeparator(folder), services_.hosts);
            if (check.fault) {
                state_.workFolder = sg::WithSeparator(folder);
                SetText(sg::listing::ListingBox::WorkFolder, state_.workFolder);
                services_.settings.WriteSetting(sg::kSectionDirectories, sg::kKeyWorkfolder, state_.workFolder);
                Message(*check.fault, sg::MsgIcon::Warning);
                return;
            }
            scenes = check.scenes;
        }
        const sg::download::ChosenListing listing = sg::download::TakeInAnyFolder(ctx, folder);
        if (listing == sg::download::ChosenListing::None) {
            // What the intake showed of the folder before it failed goes too.
            ForgetFolder();
            return;
        }
        if (listing == sg::download::ChosenListing::Stac) scenes = state_.itemCount;
        TakeListing(listing, scenes);
        TellMissingBeforeResume();
    }
}

void StartWindow::TakeListing(sg::download::ChosenListing listing, int scenes) {
    listing_ = listing;
    folderRefused_ = false;
    ui_->tabGoOn->SetBeginAvailable(true);
    ui_->tabGoOn->SetCount(QString("0 of %1").arg(scenes));
    // A STAC folder's images come straight through the URL fetcher: no browser to watch.
    const bool stac = listing == sg::download::ChosenListing::Stac;
    if (stac) ui_->tabGoOn->SetEnlargeTicked(false);
    ui_->tabGoOn->SetEnlargeEnabled(!stac);
}

StacSearchDialog* StartWindow::ShowStacSearch() {
    if (!stacSearch_) {
        stacSearch_ = new StacSearchDialog(services_.settings, services_.dialogs, stacRunner_,
                                           [this](const std::string& folder) {
                                               // The folder is opened as "..." opens a chosen one.
                                               TakeInFolder(folder);
                                           });
        stacSearch_->SetBaseFolder(state_.workFolder);
    }
    stacSearch_->show();
    stacSearch_->raise();
    stacSearch_->activateWindow();
    return stacSearch_;
}

void StartWindow::TellMissingBeforeResume() {
    const double resume = sg::NumericValue(Text(sg::listing::ListingBox::From));
    if (resume <= 1 || resume > INT16_MAX || state_.workFolder.empty()) return;
    try {
        // The images of the listing, read as --list reads them (no network, no messages).
        const sg::review::SceneCatalogue catalogue = sg::review::LoadSceneCatalogue(state_.workFolder, services_.hosts);
        int missing = 0;
        for (const sg::review::SceneRow& row : catalogue.rows) {
            if (row.index < resume && row.state == sg::review::FileState::Missing) ++missing;
        }
        const std::string notice = sg::listing::MissingBeforeResumeText(missing, static_cast<int>(resume));
        if (!notice.empty()) SetStatusText(2, notice);
    } catch (const std::exception&) {
        // The listing's own intake has told what was wrong with it.
    }
}

void StartWindow::OnBegin() {
    if (batchRunning_) {
        // "Stop": the run ends after its current step; the program stays.
        runControl_.stop.Request(sg::RunEnding::Stopped);
        return;
    }
    RunBatchOperation(false);
}

void StartWindow::OnFetchMissing() {
    if (batchRunning_) {
        services_.dialogs.Notice(this, "A run is under way: Fetch missing can start once it has ended (or press Stop).",
                                 sg::MsgIcon::Information);
        return;
    }
    if (operationRunning_) {
        services_.dialogs.Notice(this, "The working folder is being read in: Fetch missing can start once it is.",
                                 sg::MsgIcon::Information);
        return;
    }
    if (folderRefused_) {
        services_.dialogs.Notice(this,
                                 "The listing of " + state_.workFolder +
                                     " has not been read in: choose a folder with a listing first (the \"...\" button).",
                                 sg::MsgIcon::Warning);
        return;
    }
    // Every item of the listing is looked at; only those without their image are fetched.
    const std::string from = Text(sg::listing::ListingBox::From);
    const std::string to = Text(sg::listing::ListingBox::To);
    SetText(sg::listing::ListingBox::From, "1");
    SetText(sg::listing::ListingBox::To, "");
    RunBatchOperation(true);
    // The range of the next Begin stays the user's, unless it was edited meanwhile:
    // Begin goes on from where it stood, not through every present image from 1.
    if (Text(sg::listing::ListingBox::From) == "1") SetText(sg::listing::ListingBox::From, from);
    if (Text(sg::listing::ListingBox::To) == sg::NumberText(state_.itemCount)) SetText(sg::listing::ListingBox::To, to);
}

void StartWindow::RunBatchOperation(bool onlyMissing) {
    bool showReport = false;
    bool unknownVersion = false;
    RunOperation([this, onlyMissing, &showReport, &unknownVersion] {
        sg::download::RunRequest request;
        request.folder = Text(sg::listing::ListingBox::WorkFolder);
        request.listing = listing_ == sg::download::ChosenListing::Stac ? sg::download::ListingKind::Stac
                                                                         : sg::download::ListingKind::Gateway;
        request.range = sg::listing::BoundsInBoxes(*this);
        request.onlyMissing = onlyMissing;
        std::unique_ptr<sg::download::ParallelFetcher> transfers;
        if (request.listing == sg::download::ListingKind::Stac) {
            request.jobs = StacParallelDownloads(services_.settings);
            if (request.jobs > 1 && services_.parallel) transfers = services_.parallel(request.jobs);
            if (!transfers) request.jobs = 1;
        }
        bool started = false;
        struct Reset {
            StartWindow& window;
            const bool& started;
            ~Reset() {
                if (started) window.BatchEnded();
            }
        } reset{*this, started};
        sg::download::SessionPorts ports{
            sg::listing::ListingContext{state_, files_, *this, *this, *this, *this, services_.settings, services_.loop,
                               services_.hosts},
            *this, services_.browser, services_.fetcher, preview_, runControl_};
        ports.parallel = transfers.get();
        ports.runStarting = [this, &started] {
            batchRunning_ = true;  // Begin reads "Stop" from BatchStarted() on
            started = true;
        };
        const sg::download::BatchOutcome outcome = sg::download::RunBatchSession(request, ports);
        if (outcome == sg::download::BatchOutcome::NotStarted) return;
        if (outcome == sg::download::BatchOutcome::NoWorkFolder) return;
        unknownVersion = outcome == sg::download::BatchOutcome::UnknownGatewayVersion;
        if (unknownVersion) return;
        if (!runControl_.reportError.empty()) SetStatusText(2, runControl_.reportError);
        // A run that went through its range but left images missing shows what is missing.
        showReport = outcome == sg::download::BatchOutcome::Completed && runControl_.ledger.ImagesMissing();
        if (runReport_ && runReport_->isVisible()) showReport = true;
    });
    if (unknownVersion) {
        // The listing's gateway version is unknown: its message was shown, the program ends.
        services_.dialogs.EndProgram(sg::listing::kUnknownVersionExitCode);
        return;
    }
    if (endAfterBatch_) {
        // Cancel came during the run: it has written its report; now the program ends.
        services_.dialogs.EndProgram(0);
        return;
    }
    if (showReport && !services_.loop.Stop().Requested()) ShowRunReport();
    // An open Scenes window shows what the run brought, and what failed in it.
    if (scenes_ && scenes_->isVisible() && scenes_->Folder() == state_.workFolder && !services_.loop.Stop().Requested()) {
        scenes_->OpenFolder(state_.workFolder);
    }
}

void StartWindow::OnCancel() {
    sg::download::CancelSteps(files_, state_.workFolder);
    // During a batch the program ends as soon as the run has unwound from the
    // pump it is in, so that its report says it was cancelled.
    const bool duringBatch = batchRunning_;
    if (duringBatch) services_.loop.Stop().Request(sg::RunEnding::Cancelled);
    close();
    if (duringBatch) {
        endAfterBatch_ = true;
        return;
    }
    services_.dialogs.EndProgram(0);
}

void StartWindow::OnShowToggled(bool ticked) {
    if (ticked)
        preview_.ShowPreview();
    else
        preview_.HidePreview();
}

void StartWindow::OnEnlargeToggled(bool ticked) {
    if (!ticked) {
        services_.browser.HideWindow();
        return;
    }
    services_.browser.ShowWindow();
    try {
        if (const std::optional<std::string> title = services_.browser.Title())
            services_.browser.SetCaption(*title);
    } catch (const std::exception&) {
        // No document or no title: the caption stays as it was.
    }
}

void StartWindow::OnBrowseQuery() {
    RunOperation([this] {
        sg::query::QueryContext ctx{state_, files_, *this, *this, queryMemory_};
        sg::query::ChooseQueryFolder(ctx);
    });
}

void StartWindow::OnQuery() {
    RunOperation([this] {
        sg::query::QueryContext ctx{state_, files_, *this, *this, queryMemory_};
        sg::query::CreateQuery(ctx);
    });
}

void StartWindow::OnLoadQuery() {
    RunOperation([this] {
        sg::query::QueryContext ctx{state_, files_, *this, *this, queryMemory_};
        sg::query::LoadQuery(ctx);
    });
}

void StartWindow::OnLoginProp() {
    if (!loginDialog_) {
        loginDialog_ = new LoginPropDialog(services_.settings, nullptr);
        loginDialog_->setAttribute(Qt::WA_DeleteOnClose);
        // It opens on the data centre of the working folder's listing.
        loginDialog_->SetStartCentre(ui_->tabGoOn->ServerText());
    }
    BringForward(loginDialog_);
}

void StartWindow::OnRunReport() { ShowRunReport(); }

void StartWindow::ShowRunReport() {
    if (!runReport_) {
        runReport_ = new RunReportWindow([this] { OnFetchMissing(); }, nullptr);
        runReport_->setAttribute(Qt::WA_DeleteOnClose);
        connect(runReport_, &RunReportWindow::scenesRequested, this, &StartWindow::ShowScenes);
    }
    std::optional<sg::download::RunLedger> ledger;
    std::string note;
    if (state_.workFolder.empty()) {
        note = "No working folder has been chosen yet.";
    } else {
        const std::string path = state_.workFolder + sg::download::kReportFileName;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            note = "No run report in " + state_.workFolder + " yet.";
        } else {
            try {
                ledger = sg::download::ReadReportFile(path);
            } catch (const std::exception& e) {
                note = e.what();
            }
        }
    }
    runReport_->ShowReport(ledger, note);
    BringForward(runReport_);
}

void StartWindow::OnServersInfo() {
    if (!serversInfo_) {
        serversInfo_ = new ServersInfoWindow(launcher_, nullptr, &services_.dialogs);
        serversInfo_->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringForward(serversInfo_);
}

sg::review::SceneCatalogue StartWindow::ReadScenes(const std::string& folder) {
    // The listing is read from a private copy and the folder only looked at,
    // with no event handled meanwhile: a run on the folder goes on beside it.
    return sg::review::LoadSceneCatalogue(folder, services_.hosts);
}

ScenesWindow* StartWindow::ShowScenes() {
    const std::string folder = state_.workFolder;
    if (folder.empty()) {
        services_.dialogs.Notice(this, "Choose the working folder first (the \"...\" button); its scenes are shown here.",
                                 sg::MsgIcon::Information);
        return nullptr;
    }
    const bool created = !scenes_;
    if (created) {
        scenes_ = new ScenesWindow({sceneDialogs_, [this](const std::string& f) { return ReadScenes(f); },
                                    FailedInLastRun, &services_.settings},
                                   nullptr);
        scenes_->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (scenes_->Folder() != folder && !scenes_->OpenFolder(folder)) {
        if (created) delete scenes_.data();
        return nullptr;
    }
    BringForward(scenes_);
    return scenes_;
}

} // namespace sg::ui
