// The main window's status bar on a 1366 x 768 screen: a countdown in panel 2
// reads in full at the window's own size; panel 1 gives way to it and comes
// back once the message has gone.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStatusBar>
#include <QTest>

#include "ui/WindowRig.h"
#include "ui/widgets/MiddleElidedLabel.h"
#include "ScreensRig.h"

namespace {

using sg::ui::MiddleElidedLabel;

// Whether `label` shows its whole text: the text's width fits its contents.
bool ShowsAll(const MiddleElidedLabel* label) {
    return label->ShownText() == label->text() &&
           label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
}

TEST(StatusPanelsOnScreens, ACountdownReadsInFullAtTheWindowsOwnSize) {
    sg::test::WindowRig rig;
    auto& window = rig.Open();
    QScreen* laptop = sg::test::ScreenNamed("laptop");
    ASSERT_NE(laptop, nullptr);
    window.setScreen(laptop);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* panel1 = rig.Find<MiddleElidedLabel>("Panel1");
    auto* panel2 = rig.Find<MiddleElidedLabel>("Panel2");
    auto* panel3 = rig.Find<MiddleElidedLabel>("Panel3");
    ASSERT_TRUE(panel1 && panel2 && panel3);
    EXPECT_TRUE(ShowsAll(panel1));
    auto* bar = window.findChild<QStatusBar*>();
    EXPECT_LT(panel3->geometry().right(), bar->width() - 1);  // its frame clear of the window's edge
    const int windowWidth = window.width();

    for (const char* text : {"Server not reachable — trying again in 13 s", "Gateway busy — asking again in 1 s",
                             "Browse in progress...for 150100_102233.jpg"}) {
        SCOPED_TRACE(text);
        window.ShowWait(text, 13);
        window.SetStatusText(3, "32767");
        QTest::qWait(20);
        EXPECT_TRUE(ShowsAll(panel2)) << panel2->ShownText().toStdString() << " in " << panel2->contentsRect().width();
        EXPECT_TRUE(ShowsAll(panel3));
        EXPECT_GT(panel1->width(), 0);
        EXPECT_LT(panel2->geometry().right(), panel3->geometry().left());
        EXPECT_EQ(window.width(), windowWidth);
    }
    // Longer than the bar: cut out in the middle, within its place.
    window.SetStatusText(2, "Fetching the image of item 12 failed: HTTP 404 for "
                            "http://edcimswww.cr.usgs.gov/imswww-usr/browse/LE7_0330372000015.jpg");
    QTest::qWait(20);
    EXPECT_NE(panel2->ShownText(), panel2->text());
    EXPECT_LT(panel2->geometry().right(), panel3->geometry().left());
    EXPECT_EQ(window.width(), windowWidth);
    // The message gone, panel 1 reads in full again.
    window.SetStatusText(2, "");
    QTest::qWait(20);
    EXPECT_TRUE(ShowsAll(panel1)) << panel1->ShownText().toStdString();
}

} // namespace
