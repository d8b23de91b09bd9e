// The timeline of the Scenes window on small screens: every tick label and
// both axis titles shown in full, as soon as the timeline is opened.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGraphicsSimpleTextItem>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <functional>

#include "support/SceneFolder.h"
#include "ui/scenes/SceneDialogs.h"
#include "ui/scenes/ScenesWindow.h"
#include "ui/scenes/ThumbnailLoader.h"
#include "ui/scenes/TimelineView.h"
#include "ScreensRig.h"

namespace {

class NoSceneDialogs : public sg::ui::SceneDialogs {
public:
    void ChooseSaveFile(QWidget*, const std::string&, const std::string&, const std::string&, Chosen) override {}
    void Message(QWidget*, const std::string&, sg::MsgIcon) override {}
};

bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// Every text the chart's scene draws.
QStringList ChartTexts(const sg::ui::TimelineView& view) {
    QStringList texts;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (!item->isVisible()) continue;
        if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << simple->text();
        if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item)) texts << rich->toPlainText();
    }
    return texts;
}

// What the timeline must show: the six labels of the y axis, the eight of
// the x axis, both titles, and no text cut short.
void ExpectEveryTextInFull(const sg::ui::TimelineView& view) {
    const QStringList texts = ChartTexts(view);
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026))) << text.toStdString();
    }
    for (const char* label : {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}) EXPECT_TRUE(texts.contains(label)) << label;
    int years = 0;
    for (const QString& text : texts) years += QRegularExpression("^\\d{4}-\\d{2}$").match(text).hasMatch();
    EXPECT_EQ(years, 8) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Bright share")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Acquisition time (UTC)")) << texts.join(" | ").toStdString();
}

// 1366 x 768, and 1920 x 1080 at a scale factor of 2: the timeline opens with
// every text in full; on the window's least height the texts shrink instead
// of being cut.
TEST(TimelineOnScreens, OpensWithEveryLabelAndBothTitlesInFull) {
    for (const char* name : {"laptop", "hidpi"}) {
        SCOPED_TRACE(name);
        QScreen* screen = sg::test::ScreenNamed(name);
        ASSERT_NE(screen, nullptr);
        sg::test::SceneFolder scenes;
        for (int i = 0; i < 8; ++i) {
            scenes.Add(QColor(40 + 20 * i, 90, 60), "200" + std::to_string(i % 6) + "-0" + std::to_string(1 + i) + "-15T10:22:33");
        }
        NoSceneDialogs dialogs;
        sg::ui::ScenesWindow window({dialogs, [&](const std::string&) { return scenes.catalogue; }, {}});
        window.setScreen(screen);
        window.move(screen->geometry().topLeft());
        window.OpenFolder(scenes.catalogue.folder);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.screen(), screen);
        ASSERT_TRUE(WaitUntil([&] { return window.Thumbnails().Remaining() == 0; }));
        window.ShowTimeline(true);
        sg::ui::TimelineView& view = *window.Timeline();
        ASSERT_TRUE(WaitUntil([&] { return view.isVisible(); }));
        QTest::qWait(50);
        EXPECT_LE(window.frameGeometry().bottom(), screen->availableGeometry().bottom());
        ExpectEveryTextInFull(view);
        EXPECT_EQ(view.TextScale(), 1.0);  // room enough at their own size
        EXPECT_GE(view.Chart().plotArea().height(), view.Chart().PlotHeightNeeded());

        // The grid taken down to its least, then the window too: smaller texts, none cut.
        window.resize(window.width(), window.minimumSizeHint().height());
        QTest::qWait(50);
        ExpectEveryTextInFull(view);
        EXPECT_GE(view.Chart().plotArea().height(), view.Chart().PlotHeightNeeded());
        // The usable share's title is the other one.
        window.TimelineMetricBox()->setCurrentIndex(1);
        QTest::qWait(20);
        for (const QString& text : ChartTexts(view)) EXPECT_FALSE(text.contains(QStringLiteral("..."))) << text.toStdString();
        EXPECT_TRUE(ChartTexts(view).contains("Usable share"));
    }
}

} // namespace
