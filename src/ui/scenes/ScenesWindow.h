#pragma once
// frmScenes (ScenesWindow.ui): the scenes of the working folder as a grid of thumbnails, to look
// through, judge (keep or reject) and export: the list as CSV, the view as a
// contact sheet. Thumbnails load on worker threads; a progress line tells how
// many are still loading. Marks are saved in the folder at each change; the
// last change can be undone. The suggested scene of each period (month,
// season or year) is starred, and "Keep suggested" keeps them all; the
// timeline shows every scene by acquisition time.
#include <QFutureWatcher>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "review/SceneCsv.h"
#include "review/SceneCatalogueData.h"
#include "review/SceneSuggestion.h"

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace sg {
class SettingsStore;
}

namespace sg::ui {
class FullImageWindow;
class SceneDialogs;
class SceneFilterModel;
class SceneGridDelegate;
class SceneGridView;
class SceneListModel;
class ThumbnailLoader;
class TimelineView;
namespace Ui {
class ScenesWindow;
}

struct ScenesWindowServices {
    SceneDialogs& dialogs;
    // The scenes of a working folder. Throws sg::StepError with a message for the user.
    std::function<sg::review::SceneCatalogue(const std::string& folder)> readScenes;
    // The scenes that failed in the folder's last run (none when there is no report).
    std::function<std::set<int>(const std::string& folder)> failedScenes;
    // Where the sort, the filter and the thumbnail size are kept from one
    // opening to the next; nothing is kept without it.
    sg::SettingsStore* settings = nullptr;
};

// The scenes that failed in the last run report of `folder`: none when it has
// no report, or one that cannot be read.
std::set<int> FailedInLastRun(const std::string& folder);

// What a job on a worker thread (the CSV, the contact sheet) ended with.
struct SceneJobResult {
    bool ok = false;
    QString message;
};

class ScenesWindow : public QWidget {
    Q_OBJECT
public:
    explicit ScenesWindow(ScenesWindowServices services, QWidget* parent = nullptr);
    ~ScenesWindow() override;  // waits for a job in progress

    // Reads the folder's scenes and shows them; false when they cannot be read
    // (the reason is shown).
    bool OpenFolder(const std::string& folder);
    const std::string& Folder() const { return folder_; }

    // The scene indexes the grid shows, in its order.
    std::vector<int> ShownScenes() const;
    // Marks the selected scenes and saves the marks.
    void MarkSelected(sg::review::Mark mark);
    // Marks every suggested scene keep and saves the marks: one change, which
    // one UndoMarks takes back.
    void KeepSuggested();
    // Takes the last change of marks back and saves the marks; false when
    // there is none to take back (or saving failed, which is told).
    bool UndoMarks();
    bool CanUndo() const { return !undoMarks_.empty(); }
    sg::review::SuggestPeriod Period() const;
    // Selects a scene in the grid (showing all scenes first when the filter
    // hides it) and scrolls to it.
    void SelectScene(int index);
    // Shows or hides the timeline below the grid.
    void ShowTimeline(bool shown);
    // "Export list…" and "Contact sheet…": choose the file (the dialog returns
    // at once), then write it on a worker thread; jobFinished tells the end.
    void ExportList(sg::review::CsvRows which);
    void WriteContactSheet();
    bool JobRunning() const;

    SceneGridView* Grid() const { return grid_; }
    QComboBox* SortBox() const { return sortBox_; }
    QComboBox* FilterBox() const { return filterBox_; }
    QSlider* SizeSlider() const { return sizeSlider_; }
    QComboBox* PeriodBox() const { return periodBox_; }
    QComboBox* TimelineMetricBox() const { return timelineMetric_; }
    TimelineView* Timeline() const { return timeline_; }
    QLabel* ProgressLine() const { return progress_; }
    QLabel* JobLine() const { return jobLine_; }
    SceneListModel& Scenes() const { return *scenes_; }
    ThumbnailLoader& Thumbnails() const { return *thumbnails_; }
    SceneGridDelegate& Delegate() const { return *delegate_; }
    FullImageWindow* FullImage() const { return fullImage_; }

signals:
    void jobFinished(bool ok, const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ApplySize(int side);
    void UpdateProgressLine();
    void OnMeasured(int index, const sg::review::ImageFacts& facts, bool ok);
    void OnOpen(const QModelIndex& index);
    void OnThumbnailReady(int index);
    void StartJob(const QString& what, std::function<SceneJobResult()> job);
    // The jobs of the two, once their file was chosen.
    void WriteList(std::string path, sg::review::CsvRows which);
    void WriteSheet(const std::string& path, const std::vector<int>& shown);
    void OnJobDone();
    void RefreshView();
    // Sets the marks of scenes and saves them; the marks they had become the
    // change to undo (unless `undoing`). False when saving failed (told; the
    // marks are as before).
    bool SetMarks(const std::vector<std::pair<int, sg::review::Mark>>& marks, bool undoing);
    void AfterMarksChanged();
    // The suggested scenes again, and the timeline, soon (facts come in bursts).
    void ScheduleRefresh();
    void UpdateSuggestions();
    void RefreshTimeline();
    // Opened, the timeline takes from the grid the height its texts need.
    void GiveTimelineItsHeight();
    // The scenes whose image file came, went or changed since the last look
    // (a run saving into the folder): their state and thumbnail anew.
    void RefreshFiles();
    void KeepView(const char* key, int value);

    std::unique_ptr<Ui::ScenesWindow> ui_;  // ScenesWindow.ui
    ScenesWindowServices services_;
    std::string folder_;
    SceneListModel* scenes_ = nullptr;
    SceneFilterModel* view_ = nullptr;
    ThumbnailLoader* thumbnails_ = nullptr;
    SceneGridDelegate* delegate_ = nullptr;

    QComboBox* sortBox_ = nullptr;
    QComboBox* filterBox_ = nullptr;
    QSlider* sizeSlider_ = nullptr;
    QPushButton* reload_ = nullptr;
    QPushButton* exportList_ = nullptr;
    QPushButton* contactSheet_ = nullptr;
    QComboBox* periodBox_ = nullptr;
    QPushButton* keepSuggested_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QPushButton* timelineButton_ = nullptr;
    QComboBox* timelineMetric_ = nullptr;
    QWidget* timelinePane_ = nullptr;
    TimelineView* timeline_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    // The marks before the last change, to undo it.
    std::vector<std::pair<int, sg::review::Mark>> undoMarks_;
    SceneGridView* grid_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* jobLine_ = nullptr;
    FullImageWindow* fullImage_ = nullptr;

    // The job on a worker thread, and how far it has come (pages of a sheet).
    QFutureWatcher<SceneJobResult> job_;
    QString jobWhat_;
    std::shared_ptr<std::atomic<int>> jobPage_, jobPages_;
    QTimer* jobTimer_ = nullptr;
    bool closeWhenDone_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* filesTimer_ = nullptr;    // gathers the folder's changes of a moment
    bool placed_ = false;             // sized to the screen at the first showing
};

} // namespace sg::ui
