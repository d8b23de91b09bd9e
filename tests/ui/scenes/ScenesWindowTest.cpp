// The Scenes window as a user works it: sorting, filters, the keys of judging,
// the full-size view, the size slider, the progress line, the exports, and
// its entry in the main window's menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QXYSeries>
#include <deque>
#include <functional>
#include <memory>

#include "download/RunReport.h"
#include "review/SceneMarks.h"
#include "ui/dialogs/RunReportWindow.h"
#include "support/PdfInfo.h"
#include "support/SceneFolder.h"
#include "ui/scenes/FullImageWindow.h"
#include "ui/scenes/SceneDialogs.h"
#include "ui/scenes/SceneGridDelegate.h"
#include "ui/scenes/SceneGridView.h"
#include "ui/scenes/SceneListModel.h"
#include "ui/scenes/ScenesWindow.h"
#include "ui/scenes/ThumbnailLoader.h"
#include "ui/scenes/TimelineView.h"
#include "ui/widgets/MiddleElidedLabel.h"
#include "ui/WindowRig.h"
#include "support/MemorySettings.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"

namespace {

using sg::review::Mark;
using sg::ui::ScenesWindow;
using Scenes = std::vector<int>;

// Answers save requests from a queue prepared by the test. Each request is noted first and then
// takes the next reply: a path is passed to the callback before ChooseSaveFile returns, while an
// empty optional or an empty queue acts as a cancelled chooser.
class FakeSceneDialogs : public sg::ui::SceneDialogs {
public:
    void ChooseSaveFile(QWidget*, const std::string& title, const std::string& start, const std::string&,
                        Chosen chosen) override {
        requests.emplace_back(title, start);
        if (replies.empty()) return;
        // The reply is copied and removed before the callback runs, so a further request made from
        // inside the callback would get the next reply and not this one again.
        auto reply = replies.front();
        replies.pop_front();
        if (reply) chosen(*reply);
    }
    void Message(QWidget*, const std::string& text, sg::MsgIcon) override { messages.push_back(text); }

    std::deque<std::optional<std::string>> replies;
    // Title and suggested start of every request, cancelled ones included. The size therefore
    // tells whether the chooser was reached at all.
    std::vector<std::pair<std::string, std::string>> requests;
    std::vector<std::string> messages;
};

// qWait runs the event loop between polls, which is how decoded thumbnails, finished jobs and
// timers reach the window while the test waits. The long default is only a ceiling, since the
// function returns as soon as the condition holds.
bool WaitUntil(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// Holds the folder, the dialogs and the window of one test. Scenes, marks and failed indexes are
// set before Open(), because the window takes them over while it opens the folder. The other
// helpers need an open window.
class ScenesRig {
public:
    ScenesWindow& Open() {
        // Both functions return copies of what the rig holds at the time of the call. A row
        // changed later in the rig therefore reaches the window only when it reads the folder
        // again.
        window = std::make_unique<ScenesWindow>(sg::ui::ScenesWindowServices{
            dialogs, [this](const std::string&) { return scenes.catalogue; },
            [this](const std::string&) { return failed; }});
        // A fixed size keeps the number of columns and the need to scroll the same from test to
        // test on one machine.
        window->resize(800, 600);
        window->OpenFolder(scenes.catalogue.folder);
        lineAtOpen = window->ProgressLine()->text();  // before any decode can have come back
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // When nothing remains to be decoded, one more round of events lets the model and the view
    // take in what is still queued. A timeout here is recorded as a failure but leaves only this
    // helper, not the test that called it.
    void WaitLoaded() const {
        ASSERT_TRUE(WaitUntil([this] { return window->Thumbnails().Remaining() == 0; }));
        QCoreApplication::processEvents();
    }
    // A place counts from 0 in the current order and filter, while a scene index counts from 1 and
    // stays with its scene. In index order, place 1 is scene 2.
    QModelIndex At(int place) const { return window->Grid()->model()->index(place, 0); }
    void SelectPlace(int place) const { window->Grid()->setCurrentIndex(At(place)); }
    int CurrentScene() const { return window->Grid()->currentIndex().data(sg::ui::SceneIndexRole).toInt(); }
    // The index must be one of the catalogue, as the row is used without a check.
    Mark MarkOf(int index) const { return window->Scenes().Row(index)->mark; }
    // The key goes to the grid itself, wherever the focus is.
    void Press(int key) const { QTest::keyClick(window->Grid(), static_cast<Qt::Key>(key)); }

    sg::test::SceneFolder scenes;
    FakeSceneDialogs dialogs;
    std::set<int> failed;
    // Declared after the members its functions read, so that the window is destroyed before them.
    std::unique_ptr<ScenesWindow> window;
    QString lineAtOpen;
};

// Four scenes: 1 all cloud, 2 no date and clear, 3 half cloud, 4 missing.
void FourScenes(ScenesRig& rig) {
    // The figures are chosen so that index, time and bright share each give a different order; a
    // sort that did nothing would be noticed.
    rig.scenes.AddCloudy(1.0, "2001-03-01T00:00:00");
    rig.scenes.AddCloudy(0.0, "");
    rig.scenes.AddCloudy(0.5, "1999-12-31T23:59:59");
    rig.scenes.Add(QColor(), "2000-06-01T12:00:00");
}

TEST(ScenesWindow, SortsByIndexAcquisitionTimeAndBrightShare) {
    ScenesRig rig;
    FourScenes(rig);
    auto& window = rig.Open();
    rig.WaitLoaded();
    EXPECT_EQ(window.ShownScenes(), (Scenes{1, 2, 3, 4}));
    window.SortBox()->setCurrentIndex(1);  // acquisition time; no date last
    // The dates are 1999-12-31 for scene 3, 2000-06-01 for 4 and 2001-03-01 for 1. A missing image
    // does not matter here, as scene 4 still has its date.
    EXPECT_EQ(window.ShownScenes(), (Scenes{3, 4, 1, 2}));
    window.SortBox()->setCurrentIndex(2);  // bright share, least cloud first; missing (unmeasured) last
    // The shares are 0.0 for scene 2, 0.5 for scene 3 and 1.0 for scene 1.
    EXPECT_EQ(window.ShownScenes(), (Scenes{2, 3, 1, 4}));
    window.SortBox()->setCurrentIndex(0);
    EXPECT_EQ(window.ShownScenes(), (Scenes{1, 2, 3, 4}));
}

TEST(ScenesWindow, BrightShareSortSettlesWhenTheLastThumbnailHasLoaded) {
    ScenesRig rig;
    FourScenes(rig);
    auto& window = rig.Open();
    // The order is chosen once and never set again, so the final order can only come from the
    // window sorting anew as the measurements arrive.
    window.SortBox()->setCurrentIndex(2);  // before anything is measured
    rig.WaitLoaded();
    EXPECT_EQ(window.ShownScenes(), (Scenes{2, 3, 1, 4}));
    // The share is measured on decoded pixels, so it is compared with a tolerance.
    EXPECT_NEAR(window.Scenes().Row(3)->facts->brightShare, 0.5, 0.05);
}

TEST(ScenesWindow, FiltersByMarkAndByMissingImage) {
    ScenesRig rig;
    FourScenes(rig);
    rig.scenes.catalogue.rows[0].mark = Mark::Keep;
    rig.scenes.catalogue.rows[1].mark = Mark::Reject;
    auto& window = rig.Open();
    // Each pair is a position in the filter box and the scenes it must show. Scene 4 is both
    // unmarked and missing, since the mark and the state of the file are separate. Position 0
    // comes last to show that taking the filter off brings all scenes back.
    const std::pair<int, Scenes> cases[] = {
        {1, {1}}, {2, {2}}, {3, {3, 4}}, {4, {4}}, {0, {1, 2, 3, 4}},
    };
    for (const auto& [filter, shown] : cases) {
        window.FilterBox()->setCurrentIndex(filter);
        EXPECT_EQ(window.ShownScenes(), shown) << window.FilterBox()->currentText().toStdString();
    }
    window.FilterBox()->setCurrentIndex(1);
    window.SortBox()->setCurrentIndex(1);  // a filter stays through a new order
    EXPECT_EQ(window.ShownScenes(), (Scenes{1}));
}

TEST(ScenesWindow, KRAndSpaceMarkTheSelectedScenesAndSaveThem) {
    ScenesRig rig;
    FourScenes(rig);
    auto& window = rig.Open();
    EXPECT_EQ(window.focusWidget(), window.Grid());  // the keys go to the grid from the start
    const std::string folder = rig.scenes.catalogue.folder;
    // Place 1 is scene 2 in the order by index.
    rig.SelectPlace(1);
    rig.Press(Qt::Key_K);
    EXPECT_EQ(rig.MarkOf(2), Mark::Keep);
    auto saved = sg::review::ReadMarksFile(folder);
    // The size is asserted before the lookup because operator[] on a map adds an entry for a key
    // that is not there.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[2].image, "scene2.jpg");
    EXPECT_EQ(saved[2].mark, Mark::Keep);

    rig.Press(Qt::Key_R);
    EXPECT_EQ(rig.MarkOf(2), Mark::Reject);
    EXPECT_EQ(sg::review::ReadMarksFile(folder)[2].mark, Mark::Reject);
    rig.Press(Qt::Key_Space);
    EXPECT_EQ(rig.MarkOf(2), Mark::None);
    // Taking a mark away removes the entry from the file; a scene with no mark is not written as
    // such.
    EXPECT_TRUE(sg::review::ReadMarksFile(folder).empty());

    // Several selected scenes at once.
    window.Grid()->selectionModel()->select(rig.At(0), QItemSelectionModel::Select);
    // Select adds to the selection without clearing it, so scenes 1, 2 and 3 are selected when the
    // key is pressed and all three are saved.
    window.Grid()->selectionModel()->select(rig.At(2), QItemSelectionModel::Select);
    rig.Press(Qt::Key_K);
    EXPECT_EQ(rig.MarkOf(1), Mark::Keep);
    EXPECT_EQ(rig.MarkOf(3), Mark::Keep);
    EXPECT_EQ(sg::review::ReadMarksFile(folder).size(), 3u);  // 2 was still selected
    EXPECT_NE(window.ProgressLine()->text().indexOf("3 kept"), -1) << window.ProgressLine()->text().toStdString();
}

TEST(ScenesWindow, AMarkThatCannotBeSavedIsUndoneAndTold) {
    ScenesRig rig;
    FourScenes(rig);
    rig.Open();
    rig.SelectPlace(0);
    // A directory with the name of the marks file makes writing that file fail. The mark must then
    // go back to none, so that the window never shows a judgement the folder does not hold.
    std::filesystem::create_directory(rig.scenes.dir.path() / sg::review::kMarksFileName);  // a folder in its way
    rig.Press(Qt::Key_K);
    EXPECT_EQ(rig.MarkOf(1), Mark::None);
    EXPECT_EQ(rig.dialogs.messages.size(), 1u);
}

TEST(ScenesWindow, JudgingInTheUnmarkedViewMovesOnToTheNextScene) {
    ScenesRig rig;
    FourScenes(rig);
    auto& window = rig.Open();
    window.FilterBox()->setCurrentIndex(3);  // unmarked
    rig.SelectPlace(0);
    // Leaves exactly one scene selected, so the key marks scene 1 alone.
    window.Grid()->selectionModel()->select(rig.At(0), QItemSelectionModel::ClearAndSelect);
    rig.Press(Qt::Key_K);
    EXPECT_EQ(window.ShownScenes(), (Scenes{2, 3, 4}));
    // A marked scene leaves the unmarked view, and the scene after it becomes the current one.
    // After K on scene 1 that is scene 2, and after R on scene 2 it is scene 3, with no selecting
    // in between.
    EXPECT_EQ(rig.CurrentScene(), 2);
    rig.Press(Qt::Key_R);
    EXPECT_EQ(window.ShownScenes(), (Scenes{3, 4}));
    EXPECT_EQ(rig.CurrentScene(), 3);
}

// Landsat-7 triage: 1 (a fifth cloud) is the best of January 2004, 3 (half)
// of February, 2 (three fifths) comes between; 4 is missing; 5 is from 2002.
void TriageScenes(ScenesRig& rig) {
    // With no gaps in these pictures the usable share is what the cloud leaves: 0.8, 0.4 and 0.5
    // for scenes 1 to 3, 0.1 for scene 5, and no figure for the missing scene 4.
    rig.scenes.AddCloudy(0.2, "2004-01-05T10:00:00");
    rig.scenes.AddCloudy(0.6, "2004-01-20T10:00:00");
    rig.scenes.AddCloudy(0.5, "2004-02-01T10:00:00");
    rig.scenes.Add(QColor(), "2004-02-10T10:00:00");
    rig.scenes.AddCloudy(0.9, "2002-03-01T10:00:00");
}

TEST(ScenesWindow, SuggestedScenesByPeriodSortedByUsableShareWithGapAndSlcOff) {
    ScenesRig rig;
    TriageScenes(rig);
    auto& window = rig.Open();
    // Suggestions and shares need the measurements, so every thumbnail has to be in before the
    // checks.
    rig.WaitLoaded();
    const auto data = [&window](int place, int role) { return window.Grid()->model()->index(place, 0).data(role); };
    EXPECT_NEAR(data(0, sg::ui::SceneGapRole).toDouble(), 0.0, 0.01);  // the label's gap share
    EXPECT_NEAR(data(0, sg::ui::SceneUsableRole).toDouble(), 0.8, 0.05);
    // The scan line corrector of Landsat 7 failed in May 2003, so scenes of 2004 carry the badge
    // and the one of March 2002, at place 4, does not.
    EXPECT_TRUE(data(0, sg::ui::SceneSlcOffRole).toBool());   // the badge
    EXPECT_FALSE(data(4, sg::ui::SceneSlcOffRole).toBool());  // 2002
    // January 2004 has scenes 1 (0.8) and 2 (0.4), so 1 wins. February has 3, as 4 is missing and
    // cannot be measured. March 2002 has only 5, which is suggested in spite of its low share.
    EXPECT_EQ(window.Scenes().Suggested(), (std::set<int>{1, 3, 5}));  // by month
    EXPECT_TRUE(data(0, sg::ui::SceneSuggestedRole).toBool());  // the star

    window.SortBox()->setCurrentIndex(3);  // usable share, most first; missing last
    // The shares in this order are 0.8, 0.5, 0.4 and 0.1, followed by the scene without a figure.
    EXPECT_EQ(window.ShownScenes(), (Scenes{1, 3, 2, 5, 4}));
    window.FilterBox()->setCurrentIndex(5);  // suggested
    EXPECT_EQ(window.ShownScenes(), (Scenes{1, 3, 5}));
    window.PeriodBox()->setCurrentIndex(2);  // year
    // In 2004 scene 1 with 0.8 beats scene 3 with 0.5, and 2002 has only scene 5. The suggested
    // filter is still set, so the view must follow the period box by itself.
    EXPECT_EQ(window.ShownScenes(), (Scenes{1, 5}));
    window.PeriodBox()->setCurrentIndex(1);  // season: winter 2004 (1), spring 2002 (5)
    EXPECT_EQ(window.ShownScenes(), (Scenes{1, 5}));

    // A rejected scene is suggested no more: February's best is then 3 by
    // month, and the winter's is 3 too.
    window.PeriodBox()->setCurrentIndex(0);
    window.FilterBox()->setCurrentIndex(0);
    window.SortBox()->setCurrentIndex(0);
    rig.SelectPlace(0);
    rig.Press(Qt::Key_R);
    // With scene 1 rejected, January passes to scene 2, its only other scene.
    EXPECT_EQ(window.Scenes().Suggested(), (std::set<int>{2, 3, 5}));

    // The list written from the window takes the chosen period.
    window.PeriodBox()->setCurrentIndex(2);
    const std::string csv = rig.scenes.dir.file("year.csv");
    rig.dialogs.replies = {csv};
    // The spy is set up before the export starts, so that a quick job cannot finish unnoticed.
    QSignalSpy done(&window, &ScenesWindow::jobFinished);
    window.findChild<QAction*>("mnuExportAll")->trigger();
    ASSERT_TRUE(done.wait(10000));
    const std::string text = rig.scenes.dir.read("year.csv");
    const auto line = [&text](int index) {
        // Looks for a line break, the index and ",scene", which neither the header nor a number
        // inside another row matches. Adding 2 steps over the line break, so the result is the row
        // without its line ends.
        const std::size_t start = text.find("\r\n" + std::to_string(index) + ",scene") + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    };
    // For the whole of 2004, scene 3 with 0.5 now beats scene 2 with 0.4. By month both would be
    // suggested, so a no for scene 2 proves that the export used the year.
    EXPECT_TRUE(line(3).ends_with(",yes")) << text;  // 2004 without 1
    EXPECT_TRUE(line(5).ends_with(",yes")) << text;  // 2002
    EXPECT_FALSE(line(1).ends_with(",yes")) << text;
    EXPECT_FALSE(line(2).ends_with(",yes")) << text;
}

TEST(ScenesWindow, KeepSuggestedMarksThemAllInOneStepThatUndoTakesBack) {
    ScenesRig rig;
    TriageScenes(rig);
    // Set before the window opens, so the window reads the mark as given and it is no step to
    // undo.
    sg::review::SetMark(rig.scenes.catalogue, 3, Mark::Reject);  // February's best, rejected (and saved)
    auto& window = rig.Open();
    rig.WaitLoaded();
    const std::string folder = rig.scenes.catalogue.folder;
    EXPECT_FALSE(window.CanUndo());
    // February has no suggestion left: scene 3 is rejected and scene 4 has no image to measure.
    EXPECT_EQ(window.Scenes().Suggested(), (std::set<int>{1, 5}));

    window.findChild<QPushButton*>("cmdKeepSuggested")->click();
    EXPECT_EQ(rig.MarkOf(1), Mark::Keep);
    EXPECT_EQ(rig.MarkOf(5), Mark::Keep);
    // Keeping the suggested scenes must not overwrite a mark the user has already given to another
    // scene.
    EXPECT_EQ(rig.MarkOf(3), Mark::Reject);
    auto saved = sg::review::ReadMarksFile(folder);
    EXPECT_EQ(saved.size(), 3u);  // 1 and 5 kept, 3 rejected
    EXPECT_TRUE(window.CanUndo());

    // Undo restores the marks and writes the file again, which is why the file is read afresh
    // below. Only the earlier rejection of scene 3 remains in it.
    QTest::keyClick(window.Grid(), Qt::Key_Z, Qt::ControlModifier);  // one step takes both back
    EXPECT_EQ(rig.MarkOf(1), Mark::None);
    EXPECT_EQ(rig.MarkOf(5), Mark::None);
    EXPECT_EQ(rig.MarkOf(3), Mark::Reject);
    saved = sg::review::ReadMarksFile(folder);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[3].mark, Mark::Reject);
    EXPECT_FALSE(window.CanUndo());
    // With no step left, UndoMarks() returns false and changes nothing.
    EXPECT_FALSE(window.UndoMarks());  // nothing more to take back

    // A key's mark is a step of its own too.
    rig.SelectPlace(1);
    rig.Press(Qt::Key_K);
    EXPECT_EQ(rig.MarkOf(2), Mark::Keep);
    // The button takes back a step just as Ctrl+Z does above.
    window.findChild<QPushButton*>("cmdUndo")->click();
    EXPECT_EQ(rig.MarkOf(2), Mark::None);
}

// The timeline: a scene's mark clicked selects it in the grid (showing all
// scenes when the filter hid it); a scene without a date is not on it; a
// missing one is drawn hollow; the hover text names it with its figures.
TEST(ScenesWindow, TimelineClickSelectsTheSceneInTheGrid) {
    ScenesRig rig;
    FourScenes(rig);
    auto& window = rig.Open();
    rig.WaitLoaded();
    window.ShowTimeline(true);
    sg::ui::TimelineView* timeline = window.Timeline();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The chart needs its final space before positions on it mean anything, so the test waits for
    // a real height as well as for visibility.
    ASSERT_TRUE(WaitUntil([timeline] { return timeline->isVisible() && timeline->viewport()->height() > 100; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(timeline->Chart().Scenes(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(timeline->Chart().SeriesOf(2), nullptr);
    ASSERT_NE(timeline->Chart().SeriesOf(4), nullptr);
    EXPECT_TRUE(timeline->Chart().DrawnHollow(4));
    EXPECT_FALSE(timeline->Chart().DrawnHollow(3));
    EXPECT_NE(timeline->Chart().Describe(3).indexOf("#3 scene3.jpg"), -1) << timeline->Chart().Describe(3).toStdString();
    // The scene was made half cloud, and its measured share appears in the hover text.
    EXPECT_NE(timeline->Chart().Describe(3).indexOf("bright 0.5"), -1) << timeline->Chart().Describe(3).toStdString();

    // Scene 3 comes before scene 1, so the second click has to move the selection and cannot pass
    // on a scene that was current already.
    for (const int scene : {3, 1}) {
        QPoint at;
        // ScenePosition() gives a point in the viewport, which is why the click goes to the
        // viewport and not to the view.
        ASSERT_TRUE(timeline->ScenePosition(scene, at));
        QTest::mouseClick(timeline->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(rig.CurrentScene(), scene);
    }
    window.FilterBox()->setCurrentIndex(4);  // missing only: 3 is hidden
    QPoint at;
    // The filter hides scene 3 in the grid only; the timeline still has a position for it.
    ASSERT_TRUE(timeline->ScenePosition(3, at));
    QTest::mouseClick(timeline->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Position 0 shows all scenes. Without that change the grid would have no row for scene 3 to
    // select.
    EXPECT_EQ(window.FilterBox()->currentIndex(), 0);
    EXPECT_EQ(rig.CurrentScene(), 3);

    // The usable share instead of the bright share.
    QPointF value;
    // SeriesOf() also fills in the point drawn for the scene, whose y is the chosen figure.
    timeline->Chart().SeriesOf(1, &value);
    EXPECT_NEAR(value.y(), 1.0, 0.05);  // all cloud
    window.TimelineMetricBox()->setCurrentIndex(1);
    timeline->Chart().SeriesOf(1, &value);
    // An all-cloud scene has a bright share near 1 and so a usable share near 0.
    EXPECT_NEAR(value.y(), 0.0, 0.05);
}

TEST(ScenesWindow, ReadingTheFolderAgainShowsNewImagesAndKeepsThePlace) {
    ScenesRig rig;
    // Enough scenes to make the grid scroll at the fixed window size, which the check on the
    // scroll bar below relies on.
    rig.scenes.AddMany(40, QColor(40, 80, 160));
    rig.scenes.Add(QColor());  // 41, missing
    auto& window = rig.Open();
    rig.WaitLoaded();
    rig.SelectPlace(35);
    window.Grid()->scrollTo(rig.At(35));
    // The scroll position must be above 0; otherwise a reload that jumped to the top would go
    // unnoticed.
    const int scrolled = window.Grid()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    sg::test::WriteJpeg(rig.scenes.dir.file("scene41.jpg"), 96, 80, QColor(200, 30, 30));
    // The rig's catalogue does not follow the disk, so the row is changed by hand to what reading
    // the folder would find.
    auto& row = rig.scenes.catalogue.rows.back();
    row.state = sg::review::FileState::Present;
    row.bytes = 100;
    window.findChild<QPushButton*>("cmdReload")->click();
    // Place 35 is scene 36. The current scene and the scroll position must both survive the
    // reload.
    EXPECT_EQ(rig.CurrentScene(), 36);
    EXPECT_EQ(window.Grid()->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(window.Scenes().Row(41)->state, sg::review::FileState::Present);
    // The reload sets off the decoding of the new image, so the wait is needed a second time.
    rig.WaitLoaded();
    EXPECT_NE(window.Thumbnails().Find(41), nullptr);
}

TEST(ScenesWindow, ArrowKeysMoveThroughTheGrid) {
    ScenesRig rig;
    rig.scenes.AddMany(30, QColor(40, 80, 160));
    auto& window = rig.Open();
    rig.SelectPlace(0);
    rig.Press(Qt::Key_Right);
    EXPECT_EQ(rig.CurrentScene(), 2);
    rig.Press(Qt::Key_Left);
    EXPECT_EQ(rig.CurrentScene(), 1);
    // The column count depends on the size of the viewport and the cells, so it is worked out here
    // and not fixed. The limits below make sure that there is more than one column and a scene
    // beneath the first.
    const int columns = window.Grid()->viewport()->width() / window.Grid()->gridSize().width();
    ASSERT_GT(columns, 1);
    ASSERT_LT(columns, 30);
    rig.Press(Qt::Key_Down);
    // Scenes fill the grid row by row, so one step down adds a full row: with 4 columns, scene 1
    // leads to scene 5.
    EXPECT_EQ(rig.CurrentScene(), 1 + columns);
    rig.Press(Qt::Key_Up);
    EXPECT_EQ(rig.CurrentScene(), 1);
}

TEST(ScenesWindow, EnterOrADoubleClickOpensTheImageAtFullSize) {
    ScenesRig rig;
    rig.scenes.Add(QColor(200, 30, 30), "2000-01-15T10:22:33", 640, 480);
    rig.scenes.Add(QColor());
    rig.scenes.Add(QColor(30, 30, 200), "2000-01-16T10:22:33", 300, 200);
    auto& window = rig.Open();
    rig.SelectPlace(0);
    rig.Press(Qt::Key_Return);
    ASSERT_NE(window.FullImage(), nullptr);
    EXPECT_TRUE(window.FullImage()->isVisible());
    // The size is that of the file written above, which only a decode of the file itself can give.
    EXPECT_EQ(window.FullImage()->Image().size(), QSize(640, 480));  // not a thumbnail

    rig.WaitLoaded();
    // The cell's rectangle is in viewport coordinates, the same that the clicks below use.
    const QRect third = window.Grid()->visualRect(rig.At(2));
    // A double click as the window system gives it: a click, then the second press.
    QTest::mouseClick(window.Grid()->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(window.Grid()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(window.FullImage()->Image().size(), QSize(300, 200));
    EXPECT_NE(window.FullImage()->windowTitle().indexOf("#3"), -1);

    rig.SelectPlace(1);  // missing: nothing to open, and the window says so
    rig.Press(Qt::Key_Enter);
    // The picture of scene 3 is still there: a missing scene neither replaces nor empties the
    // full-size view.
    EXPECT_EQ(window.FullImage()->Image().size(), QSize(300, 200));
    EXPECT_NE(window.JobLine()->text().indexOf("missing"), -1);
}

TEST(ScenesWindow, TheSliderSetsTheThumbnailSize) {
    ScenesRig rig;
    rig.scenes.Add(QColor(200, 30, 30), "2000-01-15T10:22:33", 800, 600);
    rig.scenes.Add(QColor(30, 30, 200), "2000-01-16T10:22:33", 800, 600);
    auto& window = rig.Open();
    rig.WaitLoaded();
    ASSERT_TRUE(WaitUntil([&] { return window.Thumbnails().Find(1) != nullptr; }));
    // At the slider's opening position thumbnails are decoded 160 pixels wide. The source is 800
    // wide, so a later decode at 320 is a real reduction and not an enlargement.
    EXPECT_EQ(window.Thumbnails().Find(1)->width(), 160);
    const int before = window.Grid()->visualRect(rig.At(0)).width();

    window.SizeSlider()->setValue(96);
    // The delegate takes the slider's value as the side of the thumbnail, and the cells must
    // shrink with it.
    EXPECT_EQ(window.Delegate().Side(), 96);
    EXPECT_LT(window.Grid()->visualRect(rig.At(0)).width(), before);

    window.SizeSlider()->setValue(window.SizeSlider()->maximum());
    EXPECT_GT(window.Grid()->visualRect(rig.At(0)).width(), before);
    // Thumbnails are decoded again at the larger size once shown.
    ASSERT_TRUE(WaitUntil([&] {
        // Painting is what asks for a decode at the larger size, so each poll repaints the grid.
        // Waiting without it could run into the time limit.
        window.Grid()->viewport()->repaint();
        const QImage* image = window.Thumbnails().Find(1);
        return image && image->width() == 320;
    }));
}

TEST(ScenesWindow, ProgressLineCountsWhatIsStillLoadingThenSumsUp) {
    ScenesRig rig;
    FourScenes(rig);
    rig.scenes.catalogue.rows[0].mark = Mark::Keep;
    // Set before Open(), as the window asks for the failures when it opens the folder.
    rig.failed = {3};
    auto& window = rig.Open();
    // Three of four: the missing scene has nothing to load and is not counted. The text is the one
    // taken before the event loop ran, when no result could have been counted.
    EXPECT_TRUE(rig.lineAtOpen.startsWith("Loading thumbnails: 3 of 4 still loading")) << rig.lineAtOpen.toStdString();
    rig.WaitLoaded();
    // A failure in the last run does not make an image missing: scene 3 counts as present and as
    // failed.
    EXPECT_EQ(window.ProgressLine()->text(), "4 scenes: 3 present, 1 missing; 1 kept, 0 rejected; 1 failed in the last run");
    EXPECT_TRUE(window.Grid()->model()->index(2, 0).data(sg::ui::SceneFailedRole).toBool());
    EXPECT_FALSE(window.Grid()->model()->index(1, 0).data(sg::ui::SceneFailedRole).toBool());

    // The first thumbnail is painted: its cloud shows at the left of its cell.
    window.Grid()->viewport()->repaint();
    const QImage shot = window.Grid()->viewport()->grab().toImage();
    const QRect cell = window.Grid()->visualRect(rig.At(0));
    const QColor seen = shot.pixelColor(cell.left() + 20, cell.top() + 40);
    // Lightness runs from 0 to 255. Cloud must lie above 200 and clear ground below 120, which
    // leaves a wide gap for JPEG loss and scaling.
    EXPECT_GT(seen.lightness(), 200) << seen.name().toStdString();
    const QRect clear = window.Grid()->visualRect(rig.At(1));
    EXPECT_LT(shot.pixelColor(clear.left() + 40, clear.top() + 40).lightness(), 120);
}

TEST(ScenesWindow, ExportListWritesAllOrOnlyTheKeptScenes) {
    ScenesRig rig;
    FourScenes(rig);
    rig.scenes.catalogue.rows[2].mark = Mark::Keep;
    auto& window = rig.Open();
    const std::string kept = rig.scenes.dir.file("kept.csv");
    rig.dialogs.replies = {kept};
    QSignalSpy done(&window, &ScenesWindow::jobFinished);
    window.findChild<QAction*>("mnuExportKept")->trigger();
    ASSERT_TRUE(done.wait(10000));
    // The first argument of jobFinished tells whether the job succeeded, the second holds its
    // message.
    EXPECT_TRUE(done[0][0].toBool()) << done[0][1].toString().toStdString();
    const std::string text = rig.scenes.dir.read("kept.csv");
    // A reverse search limited to position 0 succeeds only when the text starts with the header,
    // so nothing may stand before it.
    EXPECT_EQ(text.rfind("index,image,acquired,link,state,bytes,width,height,bright_share,mark,cloud_cover,wrs_path,wrs_row,"
                         "platform,gap_share,slc_off,usable_share,suggested\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\r\n3,scene3.jpg,1999-12-31T23:59:59,"), std::string::npos) << text;
    EXPECT_NE(text.find(",present,"), std::string::npos);
    // Scene 1 has no mark, so the list of kept scenes leaves it out.
    EXPECT_EQ(text.find("scene1.jpg"), std::string::npos);

    // The job adds the extension itself, so the file read below is all.csv.
    rig.dialogs.replies = {rig.scenes.dir.file("all")};  // no extension given
    window.findChild<QAction*>("mnuExportAll")->trigger();
    // wait() waits for a further signal, so the one from the first export does not count.
    ASSERT_TRUE(done.wait(10000));
    const std::string all = rig.scenes.dir.read("all.csv");
    // A missing scene keeps its index, name, date and link. The ten fields from bytes to gap_share
    // are empty, slc_off is no for a date in 2000, and usable_share and suggested are empty
    // because nothing was measured.
    EXPECT_NE(all.find("\r\n4,scene4.jpg,2000-06-01T12:00:00,http://gateway.example/browse?item=4,missing,,,,,,,,,,,no,,\r\n"),
              std::string::npos) << all;

    // A cancelled chooser writes nothing.
    window.findChild<QAction*>("mnuExportAll")->trigger();
    // The queue of replies is empty by now, so the chooser never calls back and no job starts.
    EXPECT_FALSE(window.JobRunning());
    // The cancelled request is counted too, which shows that the chooser was asked.
    EXPECT_EQ(rig.dialogs.requests.size(), 3u);
}

TEST(ScenesWindow, ContactSheetHoldsTheScenesInView) {
    ScenesRig rig;
    rig.scenes.AddMany(23, QColor(40, 80, 160));
    // Marks 21 of the 23 scenes, so that the sheet of the filtered view differs from a sheet of
    // the whole folder.
    for (int i = 0; i < 21; ++i) rig.scenes.catalogue.rows[static_cast<std::size_t>(i)].mark = Mark::Keep;
    auto& window = rig.Open();
    QSignalSpy done(&window, &ScenesWindow::jobFinished);

    window.FilterBox()->setCurrentIndex(1);  // the 21 kept scenes: two pages
    const std::string pdf = rig.scenes.dir.file("kept.pdf");
    rig.dialogs.replies = {pdf};
    window.findChild<QPushButton*>("cmdContactSheet")->click();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(done[0][0].toBool()) << done[0][1].toString().toStdString();
    // The 21 scenes do not fit on one page, so the second page has to be there as well.
    EXPECT_EQ(sg::test::PdfPageCount(pdf), 2);

    window.FilterBox()->setCurrentIndex(2);  // no rejected scene: nothing to draw
    window.findChild<QPushButton*>("cmdContactSheet")->click();
    EXPECT_FALSE(window.JobRunning());
    // The message comes instead of the chooser: the count of requests stays at 1, from the first
    // sheet.
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.requests.size(), 1u);
}

TEST(ScenesWindow, ClosingDuringAJobWaitsForItsFile) {
    ScenesRig rig;
    rig.scenes.AddMany(60, QColor(40, 80, 160));
    auto& window = rig.Open();
    QSignalSpy done(&window, &ScenesWindow::jobFinished);
    const std::string png = rig.scenes.dir.file("sheet.png");
    rig.dialogs.replies = {png};
    // Starts the job directly. The fake chooser answers at once, so the job has been started when
    // the next line closes the window.
    window.WriteContactSheet();
    window.close();
    // A fast machine may have finished by now, so the window may be closed only if the job has
    // already reported.
    EXPECT_TRUE(window.isVisible() || !done.isEmpty());
    ASSERT_TRUE(done.count() > 0 || done.wait(20000));
    EXPECT_TRUE(done[0][0].toBool());
    // A sheet of images goes to one numbered file per page, and 60 scenes reach at least a third
    // page. Its presence shows that closing did not cut the job short.
    EXPECT_TRUE(rig.scenes.dir.exists("sheet-3.png"));
    // The window then closes by itself, without a second request.
    EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
}

TEST(StartWindowScenes, MenuEntryOpensTheWorkingFolderScenes) {
    sg::test::WindowRig rig;
    auto& main = rig.Open();
    QAction* entry = rig.window->findChild<QAction*>("mnuScenes");
    ASSERT_NE(entry, nullptr);

    entry->trigger();  // no working folder yet
    // Without a working folder the entry shows a message and creates no window.
    EXPECT_EQ(main.Scenes(), nullptr);
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);

    sg::test::TempDir work;
    // The folder gets a real listing but only one of its images, so that present and missing
    // scenes both occur.
    work.write("EOS Data Gateway Listing.htm", sg::test::TempDir::ReadFile(std::string(SG_FIXTURES_DIR) + "/listings/edc-3.6.2-crlf.htm"));
    sg::test::WriteJpeg(work.file("150100_102233.jpg"), 64, 48, QColor(10, 120, 10));
    // The folder is set while the main window is already open, so the entry must look it up when
    // it is triggered.
    main.State().workFolder = work.folder();
    entry->trigger();
    ASSERT_NE(main.Scenes(), nullptr);
    EXPECT_TRUE(main.Scenes()->isVisible());
    // The listing names three scenes, and the image written above belongs to the first of them.
    EXPECT_EQ(main.Scenes()->ShownScenes(), (Scenes{1, 2, 3}));
    EXPECT_EQ(main.Scenes()->Scenes().Row(1)->state, sg::review::FileState::Present);
    EXPECT_EQ(main.Scenes()->Scenes().Row(2)->state, sg::review::FileState::Missing);

    // Again: the same window comes forward.
    ScenesWindow* first = main.Scenes();
    entry->trigger();
    // The same address as before means that the second call reused the window and made no new one.
    EXPECT_EQ(main.Scenes(), first);
    main.Scenes()->close();
}

// A run saving into the folder: the scene shows its image without a Reload.
TEST(ScenesWindow, ASceneShowsItsImageWhenItArrives) {
    ScenesRig rig;
    rig.scenes.AddMany(2, QColor(40, 80, 160));
    rig.scenes.Add(QColor());  // 3, missing
    auto& window = rig.Open();
    rig.WaitLoaded();
    ASSERT_EQ(window.Scenes().Row(3)->state, sg::review::FileState::Missing);

    // Only the file is written: the rig's catalogue is left alone and nothing presses Reload, so
    // the window has to notice the file itself.
    sg::test::WriteJpeg(rig.scenes.dir.file("scene3.jpg"), 96, 80, QColor(200, 30, 30));
    // This wait comes before WaitLoaded() because nothing remains to be loaded until the arrival
    // is noticed, and WaitLoaded() would return too early.
    ASSERT_TRUE(WaitUntil([&] { return window.Scenes().Row(3)->state == sg::review::FileState::Present; }, 10000));
    rig.WaitLoaded();
    EXPECT_NE(window.Thumbnails().Find(3), nullptr);
    EXPECT_NE(window.ProgressLine()->text().indexOf("3 present, 0 missing"), -1)
        << window.ProgressLine()->text().toStdString();
}

// Opened without a size of its own, the window fits the screen, and its
// tools take two rows so that it can be narrow.
TEST(ScenesWindow, OpensWithinTheScreenAndCanBeNarrow) {
    ScenesRig rig;
    rig.scenes.AddMany(3, QColor(40, 80, 160));
    // Built without the rig's Open(), which would force a size of 800 by 600. The window must also
    // work with no function for the failures.
    ScenesWindow window({rig.dialogs, [&](const std::string&) { return rig.scenes.catalogue; }, {}});
    window.OpenFolder(rig.scenes.catalogue.folder);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect room = window.screen()->availableGeometry();
    EXPECT_LE(window.width(), room.width());
    EXPECT_LE(window.height(), room.height());
    // The limit applies to the layout's own minimum, so a tool row that grows too wide fails here
    // whatever the screen.
    EXPECT_LT(window.minimumSizeHint().width(), 620);
    EXPECT_NE(window.SortBox()->itemText(1).indexOf("oldest first"), -1);  // the sort tells its direction
}

TEST(ScenesWindow, RemembersSortFilterAndSizeFromOneOpeningToTheNext) {
    ScenesRig rig;
    rig.scenes.AddMany(3, QColor(40, 80, 160));
    // The settings live in memory and outlast both windows, so they are the only link between the
    // two openings.
    sg::test::MemorySettings backend;
    sg::PasswordSeal seal{rig.scenes.dir.path() / "key"};
    sg::SettingsStore settings(backend, seal);
    auto open = [&] {
        auto window = std::make_unique<ScenesWindow>(sg::ui::ScenesWindowServices{
            rig.dialogs, [&](const std::string&) { return rig.scenes.catalogue; }, {}, &settings});
        window->OpenFolder(rig.scenes.catalogue.folder);
        return window;
    };
    {
        // This window is destroyed at the end of the block, so what the second one shows must come
        // from the settings.
        auto first = open();
        first->SortBox()->setCurrentIndex(2);
        first->FilterBox()->setCurrentIndex(3);
        first->SizeSlider()->setValue(96);
    }
    auto second = open();
    EXPECT_EQ(second->SortBox()->currentIndex(), 2);
    EXPECT_EQ(second->FilterBox()->currentIndex(), 3);
    // The slider is checked with a value other than its opening position, as are the two boxes, so
    // defaults cannot pass for remembered values.
    EXPECT_EQ(second->SizeSlider()->value(), 96);
}

// At the smallest size the date and time still fit under the thumbnail, and
// the columns stand in the middle of the view.
TEST(ScenesWindow, LabelsFitAtTheSmallestSizeAndTheGridIsCentred) {
    ScenesRig rig;
    rig.scenes.AddMany(7, QColor(40, 80, 160));
    auto& window = rig.Open();
    window.SizeSlider()->setValue(window.SizeSlider()->minimum());
    const QFontMetrics metrics(QApplication::font());
    // The text is measured in the application's font, so the check holds for whatever font the
    // machine uses.
    EXPECT_GE(window.Delegate().CellSize().width(), metrics.horizontalAdvance("1999-07-01 08:13:36"));

    window.resize(700, 500);
    // The resize reaches the grid through events, and its margin is worked out from the new width.
    QCoreApplication::processEvents();
    sg::ui::SceneGridView* grid = window.Grid();
    const int cell = grid->gridSize().width();
    // The left margin is taken off the viewport, so it is added back to get the full width that
    // the columns share.
    const int room = grid->viewport()->width() + grid->LeftMargin();
    const int columns = room / cell;
    ASSERT_GE(columns, 1);
    // What whole columns leave over is halved: with a room of 690 and cells of 160, 4 columns
    // leave 50 and the margin is 25. One pixel is allowed for rounding.
    EXPECT_NEAR(grid->LeftMargin(), (room - columns * cell) / 2, 1);
}

TEST(ScenesWindow, EscClosesIt) {
    ScenesRig rig;
    rig.scenes.AddMany(1, QColor(40, 80, 160));
    auto& window = rig.Open();
    QTest::keyClick(window.Grid(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(ScenesWindow, EscOnAnOpenDropDownClosesTheListOnly) {
    ScenesRig rig;
    rig.scenes.AddMany(1, QColor(40, 80, 160));
    auto& window = rig.Open();
    // An active window is needed for the list of a box to take the keyboard.
    window.activateWindow();
    for (QComboBox* box : {window.SortBox(), window.FilterBox(), window.PeriodBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->showPopup();
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        // The list inside the popup usually has the focus and gets the key as it would from a
        // user; the popup itself is used when nothing has the focus.
        QWidget* list = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activePopupWidget();
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        // The Esc that closes a list must not go on to the window, which closes on that same key.
        EXPECT_TRUE(window.isVisible());
    }
    QTest::keyClick(window.Grid(), Qt::Key_Escape);  // with nothing open, Esc closes the window
    EXPECT_FALSE(window.isVisible());
}

TEST(ScenesWindow, TabAndAltLettersReachEveryControl) {
    ScenesRig rig;
    rig.scenes.AddMany(2, QColor(40, 80, 160));
    auto& window = rig.Open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The timeline has to be shown first, because its metric box can be reached by Tab or Alt only
    // while it is visible.
    QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);  // the timeline opens
    ASSERT_TRUE(WaitUntil([&] { return window.Timeline()->isVisible(); }, 2000));  // a button's mnemonic clicks in 100 ms
    std::set<QString> reached;
    window.Grid()->setFocus();
    // Thirty steps are more than the eleven controls looked for, so the walk covers them from any
    // starting point. The names go into a set, which means the test asks only that each is reached
    // and not in what order.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget()) reached.insert(QApplication::focusWidget()->objectName());
    }
    for (const char* name : {"cmbSort", "cmbFilter", "sldSize", "cmdReload", "cmdExportList", "cmdContactSheet",
                             "cmbPeriod", "cmdKeepSuggested", "cmdTimeline", "cmbTimelineMetric", "gridScenes"})
        EXPECT_TRUE(reached.count(name)) << name;

    // A letter and the control that must have the focus after Alt and that letter.
    struct Mnemonic {
        Qt::Key key;
        QWidget* control;
    };
    for (const Mnemonic& m : {Mnemonic{Qt::Key_S, window.SortBox()}, Mnemonic{Qt::Key_O, window.FilterBox()},
                              Mnemonic{Qt::Key_Z, window.SizeSlider()}, Mnemonic{Qt::Key_B, window.PeriodBox()},
                              Mnemonic{Qt::Key_F, window.TimelineMetricBox()}}) {
        SCOPED_TRACE(m.control->objectName().toStdString());
        // Back to the grid before each letter, so that a mnemonic that does nothing cannot pass on
        // the focus left by the one before.
        window.Grid()->setFocus();
        QTest::keyClick(&window, m.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), m.control);
    }
    // Alt+T again hides the timeline.
    QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return !window.Timeline()->isVisible(); }, 2000));
}

TEST(ScenesWindow, StatusLinesKeepTheirStartAndAStaleMessageGoes) {
    ScenesRig rig;
    rig.scenes.AddMany(2, QColor(40, 80, 160));
    auto& window = rig.Open();
    // Narrow enough that the long message set below cannot be shown whole.
    window.resize(420, 500);
    QCoreApplication::processEvents();
    auto* job = dynamic_cast<sg::ui::MiddleElidedLabel*>(window.JobLine());
    ASSERT_NE(job, nullptr);
    job->setText("Writing /home/someone/landsat/2000/a-rather-long-folder-name/scenes.csv failed: No space left on device");
    QCoreApplication::processEvents();
    // ShownText() is what is drawn, with the middle left out to fit, so that the start and the
    // reason at the end can both still be read.
    const QString shown = job->ShownText();
    EXPECT_TRUE(shown.startsWith("Writing")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("device")) << shown.toStdString();
    // Both ends must survive and the result must also fit the label, or it would be clipped when
    // drawn.
    EXPECT_LE(job->fontMetrics().horizontalAdvance(shown), job->contentsRect().width());
    ASSERT_NE(dynamic_cast<sg::ui::MiddleElidedLabel*>(window.ProgressLine()), nullptr);

    // Reading the folder again: the message of before is gone.
    window.findChild<QPushButton*>("cmdReload")->click();
    EXPECT_EQ(window.JobLine()->text(), "");
}

TEST(ScenesWindow, SecondLineShowsTheFigureSortedByAtTheSmallestSize) {
    ScenesRig rig;
    rig.scenes.AddCloudy(0.5, "1999-12-31T23:59:59");
    rig.scenes.AddCloudy(0.25, "2000-01-31T23:59:59");
    auto& window = rig.Open();
    rig.WaitLoaded();
    window.SizeSlider()->setValue(window.SizeSlider()->minimum());
    const QFontMetrics metrics(QApplication::font());
    const int width = window.Delegate().CellSize().width() - 8;
    const QModelIndex first = window.Grid()->model()->index(0, 0);
    // The character is the ellipsis, so its absence means that the line fitted without being cut.
    EXPECT_FALSE(window.Delegate().SecondLine(first, metrics, width).contains(QChar(0x2026)));
    window.SortBox()->setCurrentIndex(2);  // bright share
    const QString bright = window.Delegate().SecondLine(window.Grid()->model()->index(0, 0), metrics, width);
    // Scene 2 with a share of 0.25 now comes first. The figure has one decimal and is measured on
    // decoded pixels, so it may round to 0.2 or to 0.3.
    EXPECT_TRUE(bright.contains("bright 0.2") || bright.contains("bright 0.3")) << bright.toStdString();
    EXPECT_FALSE(bright.contains(QChar(0x2026))) << bright.toStdString();
    window.SortBox()->setCurrentIndex(3);  // usable share
    // Scene 2 is first in this order too, with about 0.75 of it usable.
    const QString usable = window.Delegate().SecondLine(window.Grid()->model()->index(0, 0), metrics, width);
    EXPECT_TRUE(usable.contains("usable")) << usable.toStdString();
    // Narrower still, the figure stays and the words go.
    const QString narrow = window.Delegate().SecondLine(window.Grid()->model()->index(0, 0), metrics,
                                                        metrics.horizontalAdvance("#1 \u00b7 0.75"));
    // The width given above is just that of the index and a figure. The line must drop its words
    // to fit and not cut the number with an ellipsis.
    EXPECT_FALSE(narrow.contains(QChar(0x2026))) << narrow.toStdString();
    EXPECT_TRUE(narrow.contains("0.")) << narrow.toStdString();
}

// Writes a report of three items with three different outcomes, one fetched, one failed and one
// refused. The tests below use it to show that a refused item does not count as a failure.
void WriteReport(const sg::test::TempDir& work) {
    sg::download::RunLedger ledger;
    ledger.from = 1;
    ledger.to = 3;
    ledger.items = {{1, "150100_102233.jpg", "l1", sg::download::ItemOutcome::Fetched, "", 10, 1.0},
                    {2, "50100_102257.jpg", "l2", sg::download::ItemOutcome::Failed, "HTTP 404", 0, 1.0},
                    {3, "301001_102805.jpg", "l3", sg::download::ItemOutcome::Refused, "no link", 0, 0.0}};
    sg::download::WriteReportFile(work.file(sg::download::kReportFileName), ledger);
}

TEST(ScenesWindow, FailedInLastRunReadsTheReportOfTheFolder) {
    sg::test::TempDir work;
    // A folder without a report gives an empty set and no error.
    EXPECT_TRUE(sg::ui::FailedInLastRun(work.folder()).empty());
    // Text that cannot be parsed is treated like a missing report, so a damaged file does not keep
    // the window from opening.
    work.write(sg::download::kReportFileName, "{ not a report");
    EXPECT_TRUE(sg::ui::FailedInLastRun(work.folder()).empty());
    WriteReport(work);
    // Item 3 was refused for want of a link and item 1 was fetched, so only item 2 remains.
    EXPECT_EQ(sg::ui::FailedInLastRun(work.folder()), (std::set<int>{2}));
}

TEST(StartWindowScenes, TheRunReportWindowOpensTheScenesWithTheFailuresMarked) {
    sg::test::WindowRig rig;
    auto& main = rig.Open();
    sg::test::TempDir work;
    // The listing supplies the scenes and the report their outcomes; the two are matched by index,
    // so item 2 of the run marks scene 2.
    work.write("EOS Data Gateway Listing.htm", sg::test::TempDir::ReadFile(std::string(SG_FIXTURES_DIR) + "/listings/edc-3.6.2-crlf.htm"));
    WriteReport(work);
    main.State().workFolder = work.folder();
    rig.window->findChild<QAction*>("mnuRunReport")->trigger();
    ASSERT_NE(main.RunReport(), nullptr);
    // The scenes are opened from the button of the report window and not from the menu, and must
    // still come up in the main window's Scenes().
    main.RunReport()->findChild<QPushButton*>("cmdScenes")->click();
    ASSERT_NE(main.Scenes(), nullptr);
    EXPECT_TRUE(main.Scenes()->isVisible());
    EXPECT_TRUE(main.Scenes()->Scenes().Failed(2));
    EXPECT_FALSE(main.Scenes()->Scenes().Failed(1));
    // The count in the progress line and the mark on the scene come from the same report, so both
    // are checked.
    EXPECT_NE(main.Scenes()->ProgressLine()->text().indexOf("1 failed in the last run"), -1);
    main.Scenes()->close();
    main.RunReport()->close();
}

} // namespace
