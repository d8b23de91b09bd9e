// The map of the Scenes window as a user works it: the images in their
// footprints, one arriving during a run, a click that selects in the grid,
// the grid's selection outlined, filters and marks at once, zoom, pan, fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "support/SceneFolder.h"
#include "ui/scenes/MapView.h"
#include "ui/scenes/SceneDialogs.h"
#include "ui/scenes/SceneGridView.h"
#include "ui/scenes/SceneListModel.h"
#include "ui/scenes/ScenesWindow.h"

namespace {

using sg::map::Ring;
using sg::review::Mark;
using sg::ui::MapView;
using sg::ui::ScenesWindow;

// Stands in for the real dialogs so that no test waits for a user. A request for a save file is
// dropped without calling the callback, which leaves it unanswered, and message texts are
// collected in messages.
class QuietDialogs : public sg::ui::SceneDialogs {
public:
    void ChooseSaveFile(QWidget*, const std::string&, const std::string&, const std::string&, Chosen) override {}
    void Message(QWidget*, const std::string& text, sg::MsgIcon) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Polls done every 10 ms through qWait, which runs the event loop, so queued signals, timers and
// paints are handled between two polls. The condition is tested before the clock, so one that
// already holds returns without waiting.
bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// Compares channel by channel, the tolerance included. The wide default allows for JPEG loss and
// scaling: (230,20,20) and (200,50,40) differ by 30, 30 and 20 and are near, while (230,20,20) and
// (20,210,40) differ by 210 in red alone.
bool Near(const QColor& a, const QColor& b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Text(const QColor& c) {
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

// A tilted footprint of 1.6 by 1.5 degrees with its north-west corner at (lon, lat).
Ring Footprint(double lon, double lat) {
    // The corners run clockwise and the first is not repeated at the end. Footprint(10, 46) gives
    // (10, 46), (11.6, 45.75), (11.35, 44.25) and (9.75, 44.5). The tests choose their click
    // points from these numbers.
    return {{lon, lat}, {lon + 1.6, lat - 0.25}, {lon + 1.35, lat - 1.75}, {lon - 0.25, lat - 1.5}};
}

// Owns the folder, the dialogs and the window of one test. Scenes and their footprints must be
// added before Open(), which hands the catalogue to the window and fills map; the other helpers
// use map and window unchecked.
class MapRig {
public:
    MapView& Open() {
        // The reader returns the rig's catalogue whatever folder is asked for, so the footprints
        // set by a test reach the map without a listing on disk. The other function reports no
        // scene as failed in the last run.
        window = std::make_unique<ScenesWindow>(sg::ui::ScenesWindowServices{
            dialogs, [this](const std::string&) { return scenes.catalogue; }, [](const std::string&) { return std::set<int>(); }});
        window->resize(1300, 760);
        window->OpenFolder(scenes.catalogue.folder);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        auto* button = window->findChild<QPushButton*>("cmdMap");
        EXPECT_NE(button, nullptr);
        button->setChecked(true);
        map = window->findChild<MapView*>("mapScenes");
        EXPECT_NE(map, nullptr);
        EXPECT_TRUE(map->isVisible());
        // The map can be visible before it has its scenes. Waiting here lets the tests ask for
        // projections and scene positions as soon as Open() returns.
        EXPECT_TRUE(WaitUntil([this] { return !map->Content().scenes.empty(); }));
        return *map;
    }
    // The colour the map shows a little south-east of a scene's middle (beside its index).
    QColor ColourOf(int index) const {
        QPoint at;
        EXPECT_TRUE(map->ScenePosition(index, at)) << index;
        // grab() draws the widget afresh on each call, so two calls can show a change between
        // them. The offset has to stay inside the footprint at the scale of the map, or the
        // basemap is sampled instead.
        return map->grab().toImage().pixelColor(at + QPoint(18, 22));
    }
    int CurrentScene() const { return window->Grid()->currentIndex().data(sg::ui::SceneIndexRole).toInt(); }
    void Click(const QPoint& at) const { QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, at); }

    sg::test::SceneFolder scenes;
    QuietDialogs dialogs;
    // Declared after scenes and dialogs and so destroyed before them, because the window's reader
    // function reaches into the rig.
    std::unique_ptr<ScenesWindow> window;
    MapView* map = nullptr;
};

TEST(MapView, ShowsEachImageInItsFootprintAndOneThatArrivesDuringARun) {
    MapRig rig;
    rig.scenes.Add(QColor(230, 20, 20)).footprint = Footprint(10, 46);
    rig.scenes.Add(QColor(20, 210, 40)).footprint = Footprint(12.2, 46);
    rig.scenes.Add(QColor()).footprint = Footprint(14.4, 46);  // not fetched yet
    MapView& map = rig.Open();
    // Two and not three: the scene added with an invalid colour has no image file yet.
    ASSERT_TRUE(WaitUntil([&map] { return map.ImagesHeld() == 2; }));
    QTest::qWait(20);
    EXPECT_TRUE(Near(rig.ColourOf(1), QColor(230, 20, 20))) << Text(rig.ColourOf(1));
    EXPECT_TRUE(Near(rig.ColourOf(2), QColor(20, 210, 40))) << Text(rig.ColourOf(2));
    EXPECT_FALSE(map.HasImage(3));
    const QColor before = rig.ColourOf(3);  // the basemap through an outline
    // The blue of the later image must not be there already, or the check after its arrival would
    // prove nothing.
    EXPECT_FALSE(Near(before, QColor(30, 40, 230))) << Text(before);

    // The run saves the third image into the folder.
    sg::test::WriteJpeg(rig.scenes.dir.file("scene3.jpg"), 96, 80, QColor(30, 40, 230));
    // Waits for the decoded image and for the scene's state together, as either may come first.
    // Position 2 in the list is the scene with index 3.
    ASSERT_TRUE(WaitUntil([&map] { return map.HasImage(3) && map.Content().scenes[2].present; }));
    QTest::qWait(20);
    EXPECT_TRUE(Near(rig.ColourOf(3), QColor(30, 40, 230))) << Text(rig.ColourOf(3));
    EXPECT_TRUE(map.Content().scenes[2].present);
}

TEST(MapView, AClickSelectsTheTopmostSceneAndTheGridsSelectionIsOutlined) {
    MapRig rig;
    rig.scenes.Add(QColor(230, 20, 20)).footprint = Footprint(10, 46);
    rig.scenes.Add(QColor(20, 210, 40)).footprint = Footprint(10.8, 45.4);  // over the south-east of 1
    rig.scenes.Add(QColor(20, 20, 200)).footprint = Footprint(14, 46);
    MapView& map = rig.Open();
    const sg::map::MapProjection& p = map.Projection();
    // At latitude 45 the eastern edge of scene 1 lies at longitude 11.475, and the northern edge
    // of scene 2 at longitude 11.4 lies at latitude 45.31, so the point is inside both. Scene 2,
    // the later one, must win.
    rig.Click(p.ToPixel(11.4, 45.0).toPoint());  // in both 1 and 2
    EXPECT_EQ(rig.CurrentScene(), 2);
    // Scene 2 starts no further west than longitude 10.55, so only scene 1 holds this point.
    rig.Click(p.ToPixel(10.3, 45.6).toPoint());  // in 1 only
    EXPECT_EQ(rig.CurrentScene(), 1);
    rig.Click(p.ToPixel(14.7, 45.2).toPoint());
    EXPECT_EQ(rig.CurrentScene(), 3);
    rig.Click(p.ToPixel(13, 47.5).toPoint());  // nothing there: the selection stays
    EXPECT_EQ(rig.CurrentScene(), 3);

    // A hover names the scene: on the map at once, in a tooltip after a moment.
    const auto moveTo = [&map](const QPoint& at) {
        // A move with no button pressed is a hover and not a drag. It is sent straight to the map,
        // so the result does not depend on where the real pointer stands.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), map.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&map, &move);
    };
    const QPoint over2 = p.ToPixel(11.4, 45.0).toPoint();
    moveTo(over2);
    EXPECT_EQ(map.Hovered(), 2);
    // Sending the help event directly spares the test the delay before a tooltip appears.
    QHelpEvent help(QEvent::ToolTip, over2, map.mapToGlobal(over2));
    QApplication::sendEvent(&map, &help);
    EXPECT_TRUE(QToolTip::text().startsWith("#2 scene2.jpg")) << QToolTip::text().toStdString();
    moveTo(p.ToPixel(13, 47.5).toPoint());
    // Scene indexes start at 1, so 0 stands for no scene under the pointer.
    EXPECT_EQ(map.Hovered(), 0);

    // The grid's selection, drawn white around the footprint on the map.
    QTest::qWait(20);
    // The northern edge of scene 3 runs from (14, 46) to (15.6, 45.75), which puts its middle at
    // (14.8, 45.875).
    const QPoint edge = p.ToPixel(14.8, 46 - 0.125).toPoint();  // the middle of 3's northern edge
    // White across the edge, a few pixels either side.
    const auto whiteAcross = [&map](const QPoint& at) {
        // One grab serves the whole strip of nine pixels. The strip is needed because the edge is
        // tilted and its position was rounded to a pixel, so a thin line can miss the exact point.
        const QImage image = map.grab().toImage();
        for (int dy = -4; dy <= 4; ++dy) {
            if (Near(image.pixelColor(at + QPoint(0, dy)), Qt::white, 15)) return true;
        }
        return false;
    };
    EXPECT_TRUE(whiteAcross(edge));
    // Selecting in the grid must move the outline: scene 3 loses its white edge and scene 1 gets
    // one.
    rig.window->SelectScene(1);
    QTest::qWait(20);
    EXPECT_FALSE(whiteAcross(edge));
    EXPECT_TRUE(whiteAcross(p.ToPixel(10.8, 46 - 0.125).toPoint()));
}

TEST(MapView, FiltersAndMarksShowAtOnceAndTheKeysOfJudgingWorkFromTheMap) {
    MapRig rig;
    rig.scenes.Add(QColor(230, 20, 20)).footprint = Footprint(10, 46);
    rig.scenes.Add(QColor(20, 210, 40)).footprint = Footprint(12.2, 46);
    rig.scenes.Add(QColor()).footprint = Footprint(14.4, 46);
    MapView& map = rig.Open();
    // Searches by scene index and not by position, since a filter shortens the list. A scene that
    // is not found gives Unmarked, which cannot be taken for the Kept or Rejected the test waits
    // for.
    const auto outlineOf = [&map](int index) {
        for (const auto& scene : map.Content().scenes) {
            if (scene.index == index) return scene.outline;
        }
        return sg::map::Outline::Unmarked;
    };
    rig.window->SelectScene(1);
    QTest::keyClick(rig.window->Grid(), Qt::Key_K);
    ASSERT_TRUE(WaitUntil([&] { return outlineOf(1) == sg::map::Outline::Kept; }, 2000));

    // The focus goes to the map first, so that the next key really starts there.
    map.setFocus();
    rig.Click(map.Projection().ToPixel(12.9, 45.3).toPoint());
    ASSERT_EQ(rig.CurrentScene(), 2);
    QTest::keyClick(&map, Qt::Key_R);  // goes to the grid
    EXPECT_EQ(rig.window->Scenes().Row(2)->mark, Mark::Reject);
    ASSERT_TRUE(WaitUntil([&] { return outlineOf(2) == sg::map::Outline::Rejected; }, 2000));

    rig.window->FilterBox()->setCurrentIndex(1);  // kept
    ASSERT_TRUE(WaitUntil([&] { return map.Content().scenes.size() == 1; }, 2000));
    EXPECT_EQ(map.Content().scenes[0].index, 1);
    rig.window->FilterBox()->setCurrentIndex(4);  // missing
    // The index is part of the condition because the kept filter already left one scene. The size
    // alone would hold before the map had followed the new filter.
    ASSERT_TRUE(WaitUntil([&] { return map.Content().scenes.size() == 1 && map.Content().scenes[0].index == 3; }, 2000));
    EXPECT_FALSE(map.Content().scenes[0].present);
}

TEST(MapView, ZoomsAboutThePointerPansByDraggingAndFitsAgain) {
    MapRig rig;
    rig.scenes.Add(QColor(230, 20, 20)).footprint = Footprint(10, 46);
    rig.scenes.Add(QColor(20, 210, 40)).footprint = Footprint(12.2, 44);
    MapView& map = rig.Open();
    // The scale after fitting is the base for every later scale in this test, and the fit button
    // must return to it.
    const double fitted = map.Projection().PixelsPerDegree();
    const sg::map::LonLatBox frame = map.Content().frame;
    const sg::map::LonLatBox shown = map.Projection().Shown();
    EXPECT_LE(shown.west, frame.west + 1e-6);  // the frame is in view whole
    EXPECT_GE(shown.east, frame.east - 1e-6);
    EXPECT_LE(shown.south, frame.south + 1e-6);
    EXPECT_GE(shown.north, frame.north - 1e-6);

    // A point away from the middle: a zoom about the centre of the map would shift the position
    // under it and fail the checks below.
    const QPointF pointer(map.width() * 0.3, map.height() * 0.6);
    const sg::map::LonLat under = map.Projection().ToLonLat(pointer);
    // An angle of 240 is two wheel notches of 120. Each notch multiplies the scale by 1.25, so the
    // result is 1.5625 times the fitted scale.
    QWheelEvent wheel(pointer, map.mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &wheel);
    EXPECT_NEAR(map.Projection().PixelsPerDegree(), fitted * 1.25 * 1.25, 1e-6);
    const sg::map::LonLat still = map.Projection().ToLonLat(pointer);
    EXPECT_NEAR(still[0], under[0], 1e-9);
    EXPECT_NEAR(still[1], under[1], 1e-9);

    map.setFocus();
    QTest::keyClick(&map, Qt::Key_Plus);
    // The plus key multiplies by 1.5, giving 2.34375 times the fitted scale, and the minus key
    // divides by the same factor.
    EXPECT_NEAR(map.Projection().PixelsPerDegree(), fitted * 1.25 * 1.25 * 1.5, 1e-6);
    QTest::keyClick(&map, Qt::Key_Minus);
    EXPECT_NEAR(map.Projection().PixelsPerDegree(), fitted * 1.25 * 1.25, 1e-6);

    // Dragging moves the Earth with the pointer.
    const QPoint from(200, 200), to(320, 260);
    // Whatever position was under the pointer at the press must be under it at the release, 120
    // pixels to the right and 60 down.
    const sg::map::LonLat grabbed = map.Projection().ToLonLat(from);
    QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, from);
    // A move between press and release makes this a drag; without one the release could count as a
    // click and select a scene.
    QTest::mouseMove(&map, QPoint(260, 230));
    QTest::mouseMove(&map, to);
    QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, to);
    const sg::map::LonLat dropped = map.Projection().ToLonLat(to);
    EXPECT_NEAR(dropped[0], grabbed[0], 1e-9);
    EXPECT_NEAR(dropped[1], grabbed[1], 1e-9);
    EXPECT_EQ(rig.CurrentScene(), 1);  // a drag selects nothing

    QTest::mouseClick(map.findChild<QToolButton*>("cmdMapFit"), Qt::LeftButton);
    EXPECT_NEAR(map.Projection().PixelsPerDegree(), fitted, 1e-9);
}

} // namespace
