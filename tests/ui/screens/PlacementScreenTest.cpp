// Where the secondary windows open: within the screen's available area,
// frame and title bar included, on 1366 x 768 and on 1920 x 1080 at scale 2.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWindow>

#include "support/TempDir.h"
#include "ui/preview/ImagePreviewHost.h"
#include "ui/scenes/FullImageWindow.h"
#include "qtwidgets/ScreenFit.h"
#include "webengine/WebBrowserWindow.h"
#include "ScreensRig.h"

namespace {

using sg::qtwidgets::FitWithinScreen;

TEST(FitWithinScreen, MovesAWindowInWithItsFrameAndCutsItOnlyWhenTooLarge) {
    const QRect room(0, 0, 1366, 740);  // a panel takes the bottom 28 pixels
    const QMargins frame(4, 30, 4, 4);  // a title bar on top
    struct Case {
        QRect client, expected;
    };
    const Case cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},     // fits: stays where it is
        {{100, 420, 660, 557}, {100, 179, 660, 557}},     // the frame below the bottom: moved up by it
        {{1000, 100, 660, 557}, {702, 100, 660, 557}},    // off the right edge
        {{-50, 0, 400, 300}, {4, 30, 400, 300}},          // off the top left: the title bar in view
        {{100, 100, 1600, 1200}, {4, 30, 1358, 706}},     // larger than the screen: cut to it
    };
    for (const Case& c : cases) {
        const QRect fitted = FitWithinScreen(c.client, frame, room);
        EXPECT_EQ(fitted, c.expected) << c.client.x() << "," << c.client.y();
        EXPECT_TRUE(room.contains(fitted.marginsAdded(frame)));
    }
    // A screen to the right of another: its own coordinates.
    EXPECT_EQ(FitWithinScreen({2300, 600, 400, 300}, frame, QRect(1366, 0, 960, 540)), QRect(1922, 236, 400, 300));
}

bool OnScreen(const QWidget& window, const QScreen& screen) {
    return screen.availableGeometry().contains(window.frameGeometry());
}

TEST(WindowsOnScreens, TheFullImageOpensWithinTheScreenWithItsFrame) {
    sg::test::TempDir dir;
    QImage(1600, 1200, QImage::Format_RGB32).save(QString::fromStdString(dir.file("big.jpg")), "JPG");
    QImage(500, 400, QImage::Format_RGB32).save(QString::fromStdString(dir.file("small.jpg")), "JPG");
    for (const char* name : {"laptop", "hidpi"}) {
        for (const char* image : {"big.jpg", "small.jpg"}) {
            SCOPED_TRACE(std::string(name) + " " + image);
            QScreen* screen = sg::test::ScreenNamed(name);
            ASSERT_NE(screen, nullptr);
            QWidget scenes;  // the Scenes window it belongs to
            scenes.setScreen(screen);
            scenes.move(screen->geometry().topLeft());
            scenes.show();
            sg::ui::FullImageWindow window(&scenes);
            // Where a window manager might put it: low on the screen.
            window.move(screen->geometry().topLeft() + QPoint(screen->geometry().width() / 3, screen->geometry().height() / 2));
            ASSERT_TRUE(window.ShowImage(QString::fromStdString(dir.file(image)), "#1 big.jpg"));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(50);
            EXPECT_EQ(window.screen(), screen);
            EXPECT_TRUE(OnScreen(window, *screen)) << window.frameGeometry().y() << "+" << window.frameGeometry().height();
            EXPECT_GT(window.windowHandle()->frameMargins().top(), 0);  // the frame is there to count
        }
    }
}

TEST(WindowsOnScreens, TheBrowserWindowOpensWithinTheScreenWithItsFrame) {
    for (const char* name : {"laptop", "hidpi"}) {
        SCOPED_TRACE(name);
        QScreen* screen = sg::test::ScreenNamed(name);
        ASSERT_NE(screen, nullptr);
        sg::webengine::WebBrowserWindow window;
        window.setScreen(screen);
        window.move(screen->geometry().topLeft() + QPoint(200, 211));  // its frame 15 px below the laptop's bottom
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        EXPECT_TRUE(OnScreen(window, *screen)) << window.frameGeometry().y() << "+" << window.frameGeometry().height();
        EXPECT_EQ(window.frameGeometry().x(), screen->geometry().x() + 200);  // no further than needed
        EXPECT_EQ(window.width(), 660);
        EXPECT_EQ(window.height(), std::min(557, screen->availableGeometry().height() - 4));
        window.close();
    }
}

TEST(WindowsOnScreens, ThePreviewKeepsItsPlaceWhereItFitsAndMovesUpWhereNot) {
    // Its place, 508 by 251, is on the primary screen, 960 x 540 here: the
    // window would reach below it.
    sg::ui::ImagePreviewHost host;
    host.ShowPreview();
    sg::ui::ImagePreviewWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    QScreen* screen = sg::test::ScreenNamed("hidpi");
    ASSERT_EQ(window->screen(), screen);
    EXPECT_TRUE(OnScreen(*window, *screen)) << window->frameGeometry().y() << "+" << window->frameGeometry().height();
    EXPECT_EQ(window->frameGeometry().x(), 508);
    EXPECT_LT(window->frameGeometry().y(), 251);
    host.ClosePreview();
}

} // namespace
