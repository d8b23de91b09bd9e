/*
 * Runs the window in which the scenes of a folder are looked through, marked and exported.
 * OpenFolder fills the list model; the filter model orders and filters it for the grid and the
 * map, while the timeline is drawn from the catalogue itself. The thumbnail loader reports images
 * and measured shares back by scene index, and these lead to new suggestions and a new timeline.
 * Marks go through SetMarks, which also keeps one step of undo. Lists and contact sheets are
 * written by one background job at a time, working on a copy of the catalogue, and OnJobDone takes
 * the result back in the window's thread.
 */
#include "ui/scenes/ScenesWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <filesystem>

#include "contactsheet/ContactSheet.h"
#include "download/RunReport.h"
#include "review/SceneCatalogue.h"
#include "review/SceneMarks.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "ui/widgets/CloseOnEscape.h"
#include "ui/widgets/MiddleElidedLabel.h"
#include "ui/scenes/FullImageWindow.h"
#include "ui/scenes/MapView.h"
#include "qtshared/ProgramIcon.h"
#include "ui/scenes/SceneDialogs.h"
#include "ui/scenes/SceneFilterModel.h"
#include "ui/scenes/SceneGridDelegate.h"
#include "ui/scenes/SceneGridView.h"
#include "ui/scenes/SceneListModel.h"
#include "ui/scenes/ThumbnailLoader.h"
#include "ui/scenes/TimelineView.h"
#include "ui_ScenesWindow.h"

namespace sg::ui {
namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 320;
constexpr int kStartSide = 160;
constexpr int kSpacing = 6;
constexpr const char* kViewSection = "Scenes window";

// The extension is appended, not swapped: where SheetFormatOf gives nothing for "sheet.txt", the
// result is "sheet.txt.pdf".
std::string WithExtension(std::string path, const char* extension) {
    if (!sg::contactsheet::SheetFormatOf(path)) path += extension;
    return path;
}

} // namespace

// The name is joined to `folder` as it stands, so the folder must end in a separator. No report,
// or one that cannot be read, gives an empty set, and the window then shows no failures.
std::set<int> FailedInLastRun(const std::string& folder) {
    std::set<int> failed;
    std::error_code ec;
    const std::string path = folder + sg::download::kReportFileName;
    if (!std::filesystem::exists(path, ec)) return failed;
    try {
        for (const sg::download::LedgerEntry& entry : sg::download::ReadReportFile(path).items) {
            if (entry.outcome == sg::download::ItemOutcome::Failed) failed.insert(entry.index);
        }
    } catch (const std::exception&) {
        // A report that does not read marks nothing.
    }
    return failed;
}

// The models, the loader and the delegate must exist before BuildControls, which hands them to the
// grid and the map. The kept settings are restored after it, because setting a control then runs
// its connected handler and so applies the value.
ScenesWindow::ScenesWindow(ScenesWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::ScenesWindow>()), services_(std::move(services)),
      jobPage_(std::make_shared<std::atomic<int>>(0)), jobPages_(std::make_shared<std::atomic<int>>(0)) {
    setWindowIcon(qtshared::ProgramIcon());
    CloseOnEscape(this);
    scenes_ = new SceneListModel(this);
    view_ = new SceneFilterModel(this);
    view_->setSourceModel(scenes_);
    thumbnails_ = new ThumbnailLoader(ThumbnailLoader::kDefaultCacheBytes, this);
    delegate_ = new SceneGridDelegate(*thumbnails_, this);
    BuildControls();
    ApplySize(kStartSide);  // the form's 980 x 720 is fitted to the screen when first shown
    // The sort, filter and size of the last opening.
    if (services_.settings) {
        // Gives -1 for a setting that is absent, not a number or out of range, and the control
        // then stays as it is. A kept size of 500, for instance, lies above kMaxSide and is
        // ignored. The upper limits of the two boxes come from their entries, so a list that
        // became shorter cannot select past its end.
        auto kept = [this](const char* key, int low, int high) {
            try {
                const std::string text = services_.settings->ReadSetting(kViewSection, key);
                if (text.empty()) return -1;
                const int value = std::stoi(text);
                return value >= low && value <= high ? value : -1;
            } catch (const std::exception&) {
                return -1;
            }
        };
        if (const int sort = kept("Sort", 0, sortBox_->count() - 1); sort >= 0) sortBox_->setCurrentIndex(sort);
        if (const int filter = kept("Filter", 0, filterBox_->count() - 1); filter >= 0) filterBox_->setCurrentIndex(filter);
        if (const int side = kept("Size", kMinSide, kMaxSide); side >= 0) sizeSlider_->setValue(side);
    }
    // A run saving into the folder: the scenes whose image arrives show it.
    watcher_ = new QFileSystemWatcher(this);
    filesTimer_ = new QTimer(this);
    filesTimer_->setSingleShot(true);
    filesTimer_->setInterval(300);
    // Each change starts the 300 ms again, so a burst of files leads to one RefreshFiles after the
    // folder has been quiet that long.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, filesTimer_, qOverload<>(&QTimer::start));
    connect(filesTimer_, &QTimer::timeout, this, &ScenesWindow::RefreshFiles);

    connect(thumbnails_, &ThumbnailLoader::thumbnailReady, this, &ScenesWindow::OnThumbnailReady);
    connect(thumbnails_, &ThumbnailLoader::measured, this, &ScenesWindow::OnMeasured);
    connect(thumbnails_, &ThumbnailLoader::remainingChanged, this, [this](int remaining) {
        UpdateProgressLine();
        // The shares are all known now: the order by them is final, and so
        // are the suggested scenes.
        if (remaining == 0) {
            UpdateSuggestions();
            RefreshTimeline();
            if (view_->Sort() == SceneSort::Bright || view_->Sort() == SceneSort::Usable) RefreshView();
        }
    });
    connect(&job_, &QFutureWatcher<SceneJobResult>::finished, this, &ScenesWindow::OnJobDone);
    // The job only stores its page counts in the shared atomics; this timer reads them in the
    // window's thread, so the worker never touches a widget. Until a total is known, the line
    // keeps the text StartJob gave it.
    jobTimer_ = new QTimer(this);
    jobTimer_->setInterval(200);
    connect(jobTimer_, &QTimer::timeout, this, [this] {
        if (jobPages_->load() > 0) {
            jobLine_->setText(QString("%1: page %2 of %3").arg(jobWhat_).arg(jobPage_->load()).arg(jobPages_->load()));
        }
    });
}

// Waits for a running job, so that the file being written is finished before the window goes. This
// blocks the calling thread for as long as the job takes.
ScenesWindow::~ScenesWindow() {
    if (job_.isRunning()) job_.waitForFinished();
}

// Connects the controls to their handlers. The entries of the sort, filter, period and metric
// boxes are cast straight to their enums, so their order in the form must match the order of the
// enum values.
void ScenesWindow::BuildControls() {
    // The controls stand in ScenesWindow.ui: rows of their own, so that the
    // window can be narrow at any scale; each control is reached with Alt and
    // the underlined letter of its caption.
    ui_->setupUi(this);
    sortBox_ = ui_->cmbSort;  // each order says which way it runs
    filterBox_ = ui_->cmbFilter;
    periodBox_ = ui_->cmbPeriod;  // in the order of SuggestPeriod
    keepSuggested_ = ui_->cmdKeepSuggested;
    undoButton_ = ui_->cmdUndo;
    timelineButton_ = ui_->cmdTimeline;
    timelineMetric_ = ui_->cmbTimelineMetric;  // in the order of TimelineMetric
    sizeSlider_ = ui_->sldSize;
    reload_ = ui_->cmdReload;
    exportList_ = ui_->cmdExportList;
    contactSheet_ = ui_->cmdContactSheet;
    grid_ = ui_->gridScenes;
    progress_ = ui_->lblProgress;  // long lines are cut out in the middle
    jobLine_ = ui_->lblJob;
    timelinePane_ = ui_->paneTimeline;
    // The chart view is made without a parent, as it always was: its chart
    // starts at a window's size, which gives the timeline its share of the
    // height beside the grid when it is first shown.
    timeline_ = new TimelineView;
    ui_->layTimeline->addWidget(timeline_, 1);
    QWidget::setTabOrder(timelineMetric_, timeline_);
    auto* exportMenu = new QMenu(exportList_);
    QAction* exportAll = exportMenu->addAction("All scenes\u2026");
    exportAll->setObjectName("mnuExportAll");
    QAction* exportKept = exportMenu->addAction("Kept scenes only\u2026");
    exportKept->setObjectName("mnuExportKept");
    exportList_->setMenu(exportMenu);

    // Setting the model gives the grid a new selection model, so this comes before the map is
    // handed grid_->selectionModel(); the other way round the map would follow a selection the
    // grid no longer uses.
    grid_->setModel(view_);
    grid_->setItemDelegate(delegate_);
    grid_->setSpacing(0);

    // The map beside the grid and the timeline: the scenes the grid shows, over the Earth.
    auto* map = new MapView(*scenes_, *view_, *thumbnails_, grid_->selectionModel());
    map->SetKeyTarget(grid_);
    map->hide();
    ui_->splitBeside->addWidget(map);
    ui_->splitBeside->setStretchFactor(0, 1);
    ui_->splitBeside->setStretchFactor(1, 1);
    connect(ui_->cmdMap, &QPushButton::toggled, map, &QWidget::setVisible);
    connect(map, &MapView::sceneClicked, this, &ScenesWindow::SelectScene);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(300);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        UpdateSuggestions();
        RefreshTimeline();
    });
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, [this] { UndoMarks(); });
    connect(periodBox_, &QComboBox::currentIndexChanged, this, [this] {
        UpdateSuggestions();
        RefreshTimeline();
    });
    connect(keepSuggested_, &QPushButton::clicked, this, &ScenesWindow::KeepSuggested);
    connect(undoButton_, &QPushButton::clicked, this, [this] { UndoMarks(); });
    connect(timelineButton_, &QPushButton::toggled, this, &ScenesWindow::ShowTimeline);
    connect(timelineMetric_, &QComboBox::currentIndexChanged, this, &ScenesWindow::RefreshTimeline);
    connect(timeline_, &TimelineView::sceneClicked, this, &ScenesWindow::SelectScene);

    // F5 reads the folder again, as Reload does.
    auto* reloadKey = new QShortcut(QKeySequence::Refresh, this);
    // Going through the button means that F5 does nothing while a job has Reload disabled.
    connect(reloadKey, &QShortcut::activated, reload_, &QPushButton::click);
    connect(sortBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        view_->SetSort(static_cast<SceneSort>(i));
        // The delegate needs the order too, since the second line of a cell shows the figure
        // sorted by.
        delegate_->SetSort(static_cast<SceneSort>(i));
        grid_->viewport()->update();
        grid_->scrollToTop();
        KeepView("Sort", i);
    });
    connect(filterBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        view_->SetFilter(static_cast<SceneFilter>(i));
        UpdateProgressLine();
        KeepView("Filter", i);
    });
    connect(sizeSlider_, &QSlider::valueChanged, this, [this](int side) {
        ApplySize(side);
        KeepView("Size", side);
    });
    connect(reload_, &QPushButton::clicked, this, [this] {
        if (!folder_.empty()) OpenFolder(folder_);
    });
    connect(exportAll, &QAction::triggered, this, [this] { ExportList(sg::review::CsvRows::All); });
    connect(exportKept, &QAction::triggered, this, [this] { ExportList(sg::review::CsvRows::Kept); });
    connect(contactSheet_, &QPushButton::clicked, this, &ScenesWindow::WriteContactSheet);
    connect(grid_, &SceneGridView::markRequested, this, &ScenesWindow::MarkSelected);
    connect(grid_, &SceneGridView::openRequested, this, &ScenesWindow::OnOpen);
}

// Reads the folder first and changes the window only if that succeeds: on a StepError the scenes
// shown before stay, and the result is false. On success the models, the undo step, the thumbnails
// and the watcher all move to the new catalogue.
bool ScenesWindow::OpenFolder(const std::string& folder) {
    sg::review::SceneCatalogue catalogue;
    try {
        catalogue = services_.readScenes(folder);
    } catch (const sg::StepError& e) {
        services_.dialogs.Message(this, e.what(), sg::MsgIcon::Warning);
        if (folder_.empty()) progress_->setText(QString::fromStdString(e.what()));
        return false;
    }
    // A new reading of the same folder keeps the place in the grid.
    const std::string newFolder = catalogue.folder.empty() ? folder : catalogue.folder;
    const bool again = newFolder == folder_;
    // The place is taken as a scene index, and before SetCatalogue, because a row in the view
    // means nothing once the rows are replaced. 0 stands for no place, as scene indexes start at
    // 1.
    const int currentScene = again && grid_->currentIndex().isValid() ? grid_->currentIndex().data(SceneIndexRole).toInt() : 0;
    const int scrolled = again ? grid_->verticalScrollBar()->value() : 0;
    folder_ = newFolder;
    setWindowTitle("Scenes - " + QString::fromStdString(folder_) + " - Scenegrab");
    std::vector<std::string> paths;
    std::vector<bool> measured;
    // Both lists run parallel to the rows, so a scene without a file gets an empty path instead of
    // being left out, which would shift the scenes after it. They are filled before the catalogue
    // is moved into the model.
    for (const sg::review::SceneRow& row : catalogue.rows) {
        paths.push_back(row.state == sg::review::FileState::Present ? catalogue.ImagePath(row) : std::string());
        measured.push_back(row.facts.has_value());
    }
    scenes_->SetCatalogue(std::move(catalogue));
    scenes_->SetFailed(services_.failedScenes ? services_.failedScenes(folder_) : std::set<int>());
    // The undo step names scenes by index, and in another catalogue the same index can be another
    // scene.
    undoMarks_.clear();
    undoButton_->setEnabled(false);
    // Suggestions come before the timeline, which draws the suggested set held by the model.
    UpdateSuggestions();
    RefreshTimeline();
    RefreshView();
    thumbnails_->Start(std::move(paths), measured);
    // Only the open folder is watched. The check is there because QFileSystemWatcher warns when it
    // is given an empty list to remove.
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    watcher_->addPath(QFile::decodeName(QByteArray::fromStdString(folder_)));
    if (view_->rowCount() > 0) {
        // Scene 7 is source row 6. If the filter hides it, or there was no place to keep, the
        // first scene in the view becomes current.
        const QModelIndex current = currentScene > 0 ? view_->mapFromSource(scenes_->index(currentScene - 1)) : QModelIndex();
        grid_->setCurrentIndex(current.isValid() ? current : view_->index(0, 0));
        // The layout is done now so that the scroll bar has its new range; otherwise the old
        // position could be cut to a range that is out of date.
        grid_->doItemsLayout();
        grid_->verticalScrollBar()->setValue(scrolled);
    }
    grid_->setFocus(Qt::OtherFocusReason);  // the keys of judging work at once
    jobLine_->clear();  // a message of the last reading is stale now
    UpdateProgressLine();
    return true;
}

// Gives the scene indexes in the order and choice of the view, which is what a contact sheet is to
// contain.
std::vector<int> ScenesWindow::ShownScenes() const {
    std::vector<int> indexes;
    indexes.reserve(static_cast<std::size_t>(view_->rowCount()));
    for (int row = 0; row < view_->rowCount(); ++row) indexes.push_back(view_->index(row, 0).data(SceneIndexRole).toInt());
    return indexes;
}

// The delegate gets the side first, because CellSize is worked out from it. The gap is part of the
// grid step: a cell 202 high gives a step of 208. The columns are centred last, when the new step
// is known.
void ScenesWindow::ApplySize(int side) {
    delegate_->SetSide(side);
    thumbnails_->SetSide(side);
    const QSize cell = delegate_->CellSize();
    grid_->setGridSize(cell + QSize(kSpacing, kSpacing));
    grid_->CentreColumns();
    grid_->viewport()->update();
}

// Without a selection the current scene is marked. The indexes are turned into scene numbers
// before SetMarks, since marking can refilter the view and leave the model indexes stale.
void ScenesWindow::MarkSelected(sg::review::Mark mark) {
    QModelIndexList chosen = grid_->selectionModel()->selectedIndexes();
    if (chosen.isEmpty() && grid_->currentIndex().isValid()) chosen.push_back(grid_->currentIndex());
    if (chosen.isEmpty()) return;
    std::vector<std::pair<int, sg::review::Mark>> marks;
    for (const QModelIndex& at : chosen) marks.emplace_back(at.data(SceneIndexRole).toInt(), mark);
    SetMarks(marks, false);
}

void ScenesWindow::KeepSuggested() {
    std::vector<std::pair<int, sg::review::Mark>> marks;
    // The set is copied into a list first, as SetMarks works out the suggestions anew and replaces
    // the set being read here.
    for (const int index : scenes_->Suggested()) marks.emplace_back(index, sg::review::Mark::Keep);
    if (marks.empty()) {
        jobLine_->setText("No scene is suggested: none is measured and not rejected yet");
        return;
    }
    if (SetMarks(marks, false)) jobLine_->setText(QString("%1 suggested scenes kept").arg(marks.size()));
}

// Puts back the marks from before the last change; there is one step and no redo. If writing fails
// the step is kept, so undo can be tried again.
bool ScenesWindow::UndoMarks() {
    if (undoMarks_.empty()) return false;
    const std::vector<std::pair<int, sg::review::Mark>> before = undoMarks_;
    if (!SetMarks(before, true)) return false;
    undoMarks_.clear();
    undoButton_->setEnabled(false);
    jobLine_->setText("Marks changed back");
    return true;
}

// The way marks are changed from the grid, from the suggestions and by undo. With `undoing` set,
// the undo step is left for UndoMarks to clear, otherwise an undo would record itself as the next
// thing to undo. A StepError is shown and gives false, with the undo step as it was.
bool ScenesWindow::SetMarks(const std::vector<std::pair<int, sg::review::Mark>>& marks, bool undoing) {
    sg::review::SceneCatalogue& catalogue = scenes_->Catalogue();
    std::vector<std::pair<int, sg::review::Mark>> before;
    // The old marks are read before the change. Keeping scene 5, unmarked, and scene 7, rejected,
    // records 5 as None and 7 as Reject. An index outside the catalogue has no row and is not
    // recorded.
    for (const auto& entry : marks) {
        if (const sg::review::SceneRow* row = scenes_->Row(entry.first)) before.emplace_back(entry.first, row->mark);
    }
    // Only the lines of these scenes change in the file; every other line stays.
    try {
        sg::review::SetMarks(catalogue, marks);
    } catch (const sg::StepError& e) {
        services_.dialogs.Message(this, e.what(), sg::MsgIcon::Warning);
        return false;
    }
    if (!undoing) {
        // The first mark each scene had: a scene named twice goes back to what it was.
        std::vector<std::pair<int, sg::review::Mark>> undo;
        std::set<int> seen;
        for (const auto& entry : before) {
            if (seen.insert(entry.first).second) undo.push_back(entry);
        }
        undoMarks_ = std::move(undo);
        undoButton_->setEnabled(!undoMarks_.empty());
    }
    for (const auto& pair : before) scenes_->RowChanged(pair.first);
    AfterMarksChanged();
    return true;
}

void ScenesWindow::AfterMarksChanged() {
    UpdateSuggestions();  // a rejected scene is suggested no more
    RefreshTimeline();
    // Marks have no bearing on the All and Missing filters, so under these the view is not
    // filtered again.
    if (view_->Filter() != SceneFilter::All && view_->Filter() != SceneFilter::Missing) {
        // Scenes that no longer match leave the view; the place in it stays.
        const int place = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
        RefreshView();
        // `place` is a row, not a scene, so whichever scene now stands there becomes current and
        // judging can go on. Past the end the last row is taken: place 4 with 4 rows left gives
        // row 3.
        if (view_->rowCount() > 0) grid_->setCurrentIndex(view_->index(std::min(place, view_->rowCount() - 1), 0));
    }
    UpdateProgressLine();
}

sg::review::SuggestPeriod ScenesWindow::Period() const {
    // A box without a choice has index -1, which is raised to 0, the first period.
    return static_cast<sg::review::SuggestPeriod>(std::max(0, periodBox_->currentIndex()));
}

// Must run after anything that changes marks, shares or the period. Only the Suggested filter
// depends on the set, so the view is refreshed for that one alone.
void ScenesWindow::UpdateSuggestions() {
    scenes_->SetSuggested(sg::review::SuggestedScenes(scenes_->Catalogue(), Period()));
    if (view_->Filter() == SceneFilter::Suggested) RefreshView();
}

// A timer already running is left alone. While thumbnails keep arriving, suggestions and timeline
// are thus renewed about every 300 ms; starting it again each time would put the refresh off until
// the arrivals pause.
void ScenesWindow::ScheduleRefresh() {
    if (!refreshTimer_->isActive()) refreshTimer_->start();
}

void ScenesWindow::RefreshTimeline() {
    // The button is asked as well as the pane, because ShowTimeline calls this while the pane is
    // still hidden, so that the chart is filled before it appears.
    if (!timelinePane_->isVisible() && !timelineButton_->isChecked()) return;  // drawn when shown
    timeline_->Chart().SetScenes(scenes_->Catalogue(), scenes_->Suggested(),
                                 static_cast<sg::timeline::TimelineMetric>(std::max(0, timelineMetric_->currentIndex())));
    timeline_->ScenesChanged();
}

// Keeps button and pane in step whichever way it is called. If the button differs, only the button
// is changed, and its signal calls this again with both equal, so the work is done once.
void ScenesWindow::ShowTimeline(bool shown) {
    if (timelineButton_->isChecked() != shown) {
        timelineButton_->setChecked(shown);  // its toggle comes back here
        return;
    }
    if (shown) RefreshTimeline();
    timelinePane_->setVisible(shown);
    // Once the window has laid the pane out.
    if (shown) QTimer::singleShot(0, this, &ScenesWindow::GiveTimelineItsHeight);
}

void ScenesWindow::GiveTimelineItsHeight() {
    // The height its texts need at their own size, as far as the grid can
    // give it up; the timeline never gets less than its texts need shrunk.
    auto* split = qobject_cast<QSplitter*>(timelinePane_->parentWidget());
    if (!timelinePane_->isVisible() || !split || split->count() != 2) return;
    QList<int> sizes = split->sizes();
    const int total = sizes[0] + sizes[1];
    const int wanted = timelinePane_->sizeHint().height();
    const int gridLeast = grid_->minimumSizeHint().height();
    if (sizes[1] >= wanted || total <= 0) return;
    // With 600 for the grid and 100 for the timeline, 250 wanted and a grid minimum of 80, the
    // split becomes 450 and 250. With only 300 in all, the timeline gets 220 and the grid keeps
    // its 80. The timeline's own minimum wins if the two cannot both be met.
    sizes[1] = std::max(std::min(wanted, total - gridLeast), timelinePane_->minimumSizeHint().height());
    sizes[0] = std::max(0, total - sizes[1]);
    split->setSizes(sizes);
}

// Used for clicks in the map and the timeline. An index outside the catalogue is ignored.
void ScenesWindow::SelectScene(int index) {
    if (!scenes_->Row(index)) return;
    QModelIndex at = view_->mapFromSource(scenes_->index(index - 1));
    if (!at.isValid()) {
        // The timeline can name a scene the filter hides. Setting the box runs the filter's
        // handler at once, so the second mapping already finds the row; All is then also kept as
        // the setting.
        filterBox_->setCurrentIndex(static_cast<int>(SceneFilter::All));
        at = view_->mapFromSource(scenes_->index(index - 1));
    }
    if (!at.isValid()) return;
    grid_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(at);
}

void ScenesWindow::KeepView(const char* key, int value) {
    if (!services_.settings) return;
    try {
        services_.settings->WriteSetting(kViewSection, key, std::to_string(value));
    } catch (const std::exception&) {
        // Not kept: the next opening starts as the first did.
    }
}

// Looks again at the files of the scenes already in the catalogue; new scenes in the folder take a
// Reload. The size is compared along with the state, so an image that is replaced or still growing
// is loaded again. When nothing differs, the view and the progress line are left alone.
void ScenesWindow::RefreshFiles() {
    sg::review::SceneCatalogue& catalogue = scenes_->Catalogue();
    bool any = false;
    for (sg::review::SceneRow& row : catalogue.rows) {
        const sg::review::FileState before = row.state;
        const std::uint64_t bytes = row.bytes;
        sg::review::RefreshFileState(catalogue, row);
        if (row.state == before && row.bytes == bytes) continue;
        any = true;
        thumbnails_->Reload(row.index,
                            row.state == sg::review::FileState::Present ? catalogue.ImagePath(row) : std::string());
        scenes_->RowChanged(row.index);
    }
    if (!any) return;
    if (view_->Filter() == SceneFilter::Missing) RefreshView();
    UpdateProgressLine();
}

void ScenesWindow::showEvent(QShowEvent* event) {
    // Fitting and centring happen at the first showing only, so a place and size chosen later
    // survive hiding and showing.
    if (!placed_) {
        placed_ = true;
        // At most what the screen offers (at any scale), less a margin for the frame.
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect room = screen->availableGeometry();
            // A screen with 1366 x 728 to offer allows 1229 x 655, so 980 x 720 becomes 980 x 655.
            // The minimum size may go beyond the nine tenths, but the next line still holds it to
            // the screen.
            const QSize fitted = size().boundedTo(room.size() * 9 / 10).expandedTo(minimumSizeHint());
            resize(fitted.boundedTo(room.size()));
            move(room.left() + (room.width() - width()) / 2, room.top() + (room.height() - height()) / 2);
        }
    }
    QWidget::showEvent(event);
}

void ScenesWindow::RefreshView() {
    view_->Refresh();
    grid_->viewport()->update();
}

// A failed measurement leaves the row's facts untouched. The refresh of suggestions and timeline
// is put on the timer, since this is called for scene after scene.
void ScenesWindow::OnMeasured(int index, const sg::review::ImageFacts& facts, bool ok) {
    if (!ok) return;
    scenes_->SetFacts(index, facts);
    ScheduleRefresh();
}

void ScenesWindow::OnThumbnailReady(int index) {
    // A scene hidden by the filter maps to an invalid index and needs no repaint.
    const QModelIndex at = view_->mapFromSource(scenes_->index(index - 1));
    if (at.isValid()) grid_->update(at);
}

void ScenesWindow::OnOpen(const QModelIndex& at) {
    if (!at.isValid()) return;
    const sg::review::SceneRow* row = scenes_->Row(at.data(SceneIndexRole).toInt());
    if (!row) return;
    const std::string path = scenes_->Catalogue().ImagePath(*row);
    if (row->state == sg::review::FileState::Missing || path.empty()) {
        jobLine_->setText(QString("Scene #%1 is missing from the folder").arg(row->index));
        return;
    }
    // One window is made at the first opening and used again for later scenes; it is a child of
    // this one, and closeEvent closes it too.
    if (!fullImage_) fullImage_ = new FullImageWindow(this);
    fullImage_->ShowImage(QFile::decodeName(QByteArray::fromStdString(path)),
                          QString("#%1 %2").arg(row->index).arg(QString::fromStdString(row->image)));
}

// Counts over the whole catalogue whatever the filter; only "showing" refers to the view. With 12
// scenes, 2 of them missing, 5 kept and 1 rejected, the line reads "12 scenes: 10 present, 2
// missing; 5 kept, 1 rejected". It counts afresh on each call, so it must be called after a
// change, not before.
void ScenesWindow::UpdateProgressLine() {
    const sg::review::SceneCatalogue& catalogue = scenes_->Catalogue();
    const int total = static_cast<int>(catalogue.rows.size());
    int missing = 0, kept = 0, rejected = 0, failed = 0;
    for (const sg::review::SceneRow& row : catalogue.rows) {
        if (row.state == sg::review::FileState::Missing) ++missing;
        if (row.mark == sg::review::Mark::Keep) ++kept;
        if (row.mark == sg::review::Mark::Reject) ++rejected;
        if (scenes_->Failed(row.index)) ++failed;
    }
    QString text = QString("%1 scenes: %2 present, %3 missing; %4 kept, %5 rejected")
                       .arg(total).arg(total - missing).arg(missing).arg(kept).arg(rejected);
    if (failed > 0) text += QString("; %1 failed in the last run").arg(failed);
    if (view_->Filter() != SceneFilter::All) text += QString(" (showing %1)").arg(view_->rowCount());
    const int remaining = thumbnails_->Remaining();
    if (remaining > 0) text = QString("Loading thumbnails: %1 of %2 still loading \u00b7 ").arg(remaining).arg(total) + text;
    progress_->setText(text);
}

bool ScenesWindow::JobRunning() const { return job_.isRunning(); }

// Runs `job` on a pool thread. Callers check JobRunning first, as this does not. The job must hold
// copies of what it reads and leave widgets alone. The page counts are reset so that the timer
// does not show those of the job before.
void ScenesWindow::StartJob(const QString& what, std::function<SceneJobResult()> job) {
    jobWhat_ = what;
    jobPage_->store(0);
    jobPages_->store(0);
    jobLine_->setText(what + "\u2026");
    exportList_->setEnabled(false);
    contactSheet_->setEnabled(false);
    reload_->setEnabled(false);
    jobTimer_->start();
    job_.setFuture(QtConcurrent::run(std::move(job)));
}

void ScenesWindow::OnJobDone() {
    jobTimer_->stop();
    exportList_->setEnabled(true);
    contactSheet_->setEnabled(true);
    reload_->setEnabled(true);
    const SceneJobResult result = job_.result();
    jobLine_->setText(result.message);
    if (!result.ok) services_.dialogs.Message(this, result.message.toStdString(), sg::MsgIcon::Warning);
    emit jobFinished(result.ok, result.message);
    // Closing comes last, so that listeners to jobFinished have the result first. The job no
    // longer runs by now, so closeEvent lets the window go.
    if (closeWhenDone_) close();
}

// Only asks for the file; the dialog returns at once and WriteList does the work when a file is
// chosen.
void ScenesWindow::ExportList(sg::review::CsvRows which) {
    if (JobRunning() || folder_.empty()) return;
    services_.dialogs.ChooseSaveFile(
        this, which == sg::review::CsvRows::Kept ? "Export the kept scenes" : "Export all scenes",
        folder_ + (which == sg::review::CsvRows::Kept ? "kept-scenes.csv" : "scenes.csv"), "CSV files (*.csv)",
        [this, which](const std::string& chosen) { WriteList(chosen, which); });
}

void ScenesWindow::WriteList(std::string path, sg::review::CsvRows which) {
    // Checked again because the dialog stays open without blocking, and another job may have
    // started meanwhile.
    if (JobRunning()) return;
    // "list" becomes "list.csv", while a name with any extension, such as "list.txt", stays as
    // chosen.
    if (std::filesystem::path(path).extension().empty()) path += ".csv";
    // Scenes not decoded yet are measured first, so the list is complete.
    StartJob("Writing the list", [catalogue = scenes_->Catalogue(), path, which, period = Period()]() mutable {
        try {
            sg::review::MeasureScenes(catalogue);
            sg::review::WriteSceneCsvFile(path, catalogue, which, period);
        } catch (const sg::StepError& e) {
            return SceneJobResult{false, QString::fromUtf8(e.what())};
        }
        return SceneJobResult{true, "List written: " + QString::fromStdString(path)};
    });
}

void ScenesWindow::WriteContactSheet() {
    if (JobRunning() || folder_.empty()) return;
    // The scenes are fixed before the dialog opens, so sorting or filtering while it is open does
    // not change what goes on the sheet.
    const std::vector<int> shown = ShownScenes();
    if (shown.empty()) {
        services_.dialogs.Message(this, "There are no scenes in the view to put on a contact sheet.", sg::MsgIcon::Information);
        return;
    }
    services_.dialogs.ChooseSaveFile(this, "Contact sheet", folder_ + "contact-sheet.pdf",
                                     "PDF document (*.pdf);;PNG pages (*.png)",
                                     [this, shown](const std::string& chosen) { WriteSheet(chosen, shown); });
}

void ScenesWindow::WriteSheet(const std::string& chosen, const std::vector<int>& shown) {
    if (JobRunning()) return;
    const std::string path = WithExtension(chosen, ".pdf");
    // The shared pointers are copied into the job, so the counters do not depend on the window's
    // members.
    auto page = jobPage_, pages = jobPages_;
    const std::string filter = filterBox_->currentText().toStdString();  // named in the heading
    StartJob("Writing the contact sheet", [catalogue = scenes_->Catalogue(), path, shown, page, pages, filter] {
        try {
            const sg::contactsheet::SheetResult result = sg::contactsheet::WriteContactSheet(
                path, catalogue, shown, [page, pages](int done, int all) {
                    // The page is stored before the total: the timer shows nothing until the total
                    // is above 0, and by then the page is set.
                    page->store(done);
                    pages->store(all);
                }, nullptr, filter);
            QString text = QString("Contact sheet written: %1 (%2 %3)")
                               .arg(QString::fromStdString(path))
                               .arg(result.pages)
                               .arg(result.pages == 1 ? "page" : "pages");
            // With three files the text ends in ", pages 2 to 3 beside it".
            if (result.files.size() > 1) text += QString(", pages 2 to %1 beside it").arg(result.files.size());
            return SceneJobResult{true, text};
        } catch (const sg::StepError& e) {
            return SceneJobResult{false, QString::fromUtf8(e.what())};
        }
    });
}

// A close during a job is refused and remembered; OnJobDone then calls close() again, and that
// time it goes through.
void ScenesWindow::closeEvent(QCloseEvent* event) {
    if (JobRunning()) {
        // The file asked for is finished first; the window goes then.
        closeWhenDone_ = true;
        jobLine_->setText(jobWhat_ + "; the window closes when it is done\u2026");
        event->ignore();
        return;
    }
    if (fullImage_) fullImage_->close();
    QWidget::closeEvent(event);
}

} // namespace sg::ui
