// The main window as it first appears: controls, texts, tabs, menus, status bar,
// and a layout in which no control is cut off or covers another.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <vector>

#include "ui/main/AboutTab.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/MiddleElidedLabel.h"
#include "ui/widgets/MiddleElidedLineEdit.h"
#include "ui/widgets/SelectAllLineEdit.h"
#include "ui/WindowRig.h"

namespace {

using sg::test::WindowRig;

// The casts are tried in turn and the first that fits decides where the text is read. A control of
// none of these kinds gives "<no text>", which no entry of the table expects, so a control of the
// wrong kind fails visibly even where the expected text is empty, as for txtFrom.
QString TextOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return "<no text>";
}

// A caption as it reads: the "&" before its underlined letter is no part of it.
QString Caption(const QString& text) {
    // Only the first "&" is looked at. "&Query" becomes "Query", while "A && B" stays as it is,
    // since a doubled "&" stands for a literal one. The size check comes before the index, so a
    // text that ends in "&" is not read past its end.
    QString caption = text;
    const qsizetype amp = caption.indexOf('&');
    if (amp >= 0 && amp + 1 < caption.size() && caption[amp + 1] != '&') caption.remove(amp, 1);
    return caption;
}

// Both pointers refer to string literals, which live as long as the program. The name is the Qt
// object name by which the control is looked up; the text is read as UTF-8 when compared.
struct NamedText {
    const char* name;
    const char* text;
};

// Every named control with a text, and the text it starts with.
const NamedText kInitialTexts[] = {
    // Go on
    {"txtWorkFolder", "Working Dir"}, {"cmdBrowse", "..."}, {"Label5", "Files downloaded"},
    {"CountTxt", "0 of 0"}, {"chkShow", "Show image in separate window"},
    {"chkEnlargeWebbrowser", "Enlarge Webbrowser window"}, {"cmdBegin", "Begin"}, {"cmdCancel", "Cancel"},
    {"lblWarning", "!"}, {"lblGatewayVer", "EOS Gateway Ver: "}, {"lbl123", "Which images..."},
    {"Label11", "From:"}, {"txtFrom", ""}, {"Label12", "To:"}, {"txtTo", ""}, {"Label13", "Work server:"},
    // Query
    {"txtQueryFolder", "Dir where to place file"}, {"cmdBrowseQuery", "..."}, {"cmdQuery", "Create query"},
    {"txtQueryName", "Query Name"}, {"cmdLoadQuery", "Load query"}, {"lblYearStart", "Year"},
    {"lblMonthStart", "Month"}, {"lblDayStart", "Day"}, {"Label6", "Start Date"}, {"Label7", "Stop Date"},
    {"txtYearStart", "1999"}, {"txtMonthStart", "0"}, {"txtDayStart", "0"}, {"txtYearStop", "2000"},
    {"txtMonthStop", "0"}, {"txtDayStop", "0"}, {"txtNLat", "North Latitude"}, {"txtELon", "East Longitude"},
    {"txtWLon", "West Longitude"}, {"txtSLat", "South Latitude"},
    // About+Help
    {"lblVersion", "Version: 0.1.61"}, {"Frame1", "About"}, {"Frame2", "Little Help"},
    // Log
    {"chkTurnLogging", "Turn logging ON"}, {"frmLoggingParams", "Logging parameters"},
    {"txtSetLogFile", "Logfile"}, {"cmdSetLogFile", "..."}, {"optNewLogFile", "Create new log file"},
    {"optAppendLogFile", "Update existing log file"},
};

TEST(StartWindowFirstStart, EveryControlCarriesItsNameAndInitialText) {
    WindowRig rig;
    rig.Open();
    // SCOPED_TRACE puts the control's name into each failure below, as all entries share the same
    // two checks. A missing control ends the whole test, while a wrong text is only recorded and
    // the loop goes on to the next entry.
    for (const NamedText& expected : kInitialTexts) {
        SCOPED_TRACE(expected.name);
        auto* widget = rig.Find<QWidget>(expected.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(TextOf(widget), QString::fromUtf8(expected.text));
    }
    // Joined with "|", the two labels are checked in one comparison, and a failure prints both
    // texts.
    const QString aboutTexts = rig.Label("lblAbout")->text() + "|" + rig.Label("lblBugs")->text();
    EXPECT_EQ(aboutTexts, "Space images downloading facilitation|Bugs and Comments - bugs@example.org");
    // The guidance tells the download controls of today, not the unavailable Query tab.
    auto* help = rig.Find<QTextBrowser>("txtHelp");
    ASSERT_NE(help, nullptr);
    const QString guidance = help->toPlainText();
    // Equality ties the shown help to the constant but says nothing about what the constant holds.
    // The loop below therefore looks for phrases a user needs, so emptying or cutting kHelpText
    // fails here even though both sides would still agree.
    EXPECT_EQ(guidance, QString::fromUtf8(sg::ui::kHelpText));
    for (const char* told : {"\"...\" chooses the working folder", "Begin fetches", "Stop", "goes on",
                             "Search a STAC archive", "Properties > Set login and password"})
        EXPECT_TRUE(guidance.contains(QString::fromUtf8(told))) << told;
    EXPECT_FALSE(guidance.contains("Create Query"));
}

TEST(StartWindowFirstStart, ShowsTheGoOnTabWithQueryAndLogUnavailable) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    QTabWidget* tabs = rig.Tabs();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(Caption(tabs->tabText(0)), "Query");
    EXPECT_EQ(Caption(tabs->tabText(1)), "Go on");
    EXPECT_EQ(Caption(tabs->tabText(2)), "About+Help");
    EXPECT_EQ(Caption(tabs->tabText(3)), "Log");
    // The window opens on the second tab, index 1, as the first one is disabled.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_TRUE(tabs->isTabEnabled(1));
    EXPECT_TRUE(tabs->isTabEnabled(2));
    EXPECT_FALSE(tabs->isTabEnabled(3));
    EXPECT_TRUE(tabs->tabBar()->font().bold());

    // A click on an unavailable tab does not select it.
    QTabBar* bar = tabs->tabBar();
    // The rectangles of tabRect are in the tab bar's own coordinates, so the clicks go to the bar
    // and not to the QTabWidget around it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    // This click is the counter-check: it shows that simulated clicks do reach the bar. Without
    // it, an index still at 1 after the first two clicks could just mean that they went nowhere.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2);
}

TEST(StartWindowFirstStart, RangeProgressServerWarningAndStatusStartEmpty) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), "Working Dir");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::To), "");
    // The box reads "Working Dir" while the state holds no folder. That caption is only a prompt,
    // and code that needs the folder must not take the box's text for a chosen one.
    EXPECT_EQ(window.State().workFolder, "");

    auto* server = rig.Find<QComboBox>("cmbServer");
    ASSERT_NE(server, nullptr);
    QStringList entries;
    for (int i = 0; i < server->count(); ++i) entries << server->itemText(i);
    EXPECT_EQ(entries,
              QStringList({"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC", "undetermined", "STAC"}));
    // Indexes count from 0, so 8 is the ninth entry, "undetermined", with "STAC" after it at 9. An
    // entry put in before it shifts this number.
    EXPECT_EQ(server->currentIndex(), 8);
    EXPECT_EQ(window.ServerText(), "undetermined");
    EXPECT_FALSE(server->isEnabled());

    auto* progress = rig.Find<QProgressBar>("ProgressBar1");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_EQ(progress->value(), 0);

    // isVisible() is false for every control in a window that is not shown, so this check has
    // meaning only because show() was called above.
    EXPECT_FALSE(rig.Label("lblWarning")->isVisible());
    EXPECT_FALSE(rig.Check("chkShow")->isChecked());
    EXPECT_FALSE(rig.Check("chkEnlargeWebbrowser")->isChecked());

    auto* status = rig.Find<QStatusBar>("StatusBar1");
    ASSERT_NE(status, nullptr);
    // Compares pointers: the bar found by name must be the main window's own status bar and not a
    // second one placed somewhere inside it.
    EXPECT_EQ(status, window.statusBar());
    EXPECT_EQ(rig.Label("Panel1")->text(), "Current operation");
    EXPECT_EQ(rig.Label("Panel2")->text(), "");
    EXPECT_EQ(rig.Label("Panel3")->text(), "");
}

TEST(StartWindowFirstStart, StoredWorkingFolderIsLoadedButNotShown) {
    WindowRig rig;
    // Written before Open(), so that the setting is already in the store when the window starts
    // and loads its state.
    rig.store.WriteSetting("Directories", "Workfolder", "/data/scenes/");
    auto& window = rig.Open();
    EXPECT_EQ(window.State().workFolder, "/data/scenes/");
    EXPECT_EQ(rig.Edit("txtWorkFolder")->text(), "Working Dir");

    // Begin before a folder was chosen is refused.
    rig.Button("cmdBegin")->click();
    // click() emits its signal before it returns, so the refusal can be checked at once, without
    // processing events. The size is asserted first because the next lines read messages[0].
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, "You need to choose working directory first");
    EXPECT_EQ(rig.dialogs.messages[0].icon, sg::MsgIcon::Warning);
    EXPECT_EQ(rig.dialogs.messages[0].owner, &window);
    // The refusal must come before any work starts: no call may have reached the browser.
    EXPECT_TRUE(rig.browser.calls.empty());
}

TEST(StartWindowFirstStart, MenusHoldTheirItemsInOrderWithJplGreyed) {
    WindowRig rig;
    auto& window = rig.Open();
    QList<QAction*> bar = window.menuBar()->actions();
    ASSERT_EQ(bar.size(), 5);
    EXPECT_EQ(Caption(bar[0]->text()), "Properties");
    EXPECT_EQ(Caption(bar[1]->text()), "Open server");
    EXPECT_EQ(Caption(bar[2]->text()), "Servers Info");
    EXPECT_EQ(bar[2]->objectName(), "mnuServersInfo");
    EXPECT_EQ(bar[2]->menu(), nullptr);  // a command on the bar itself
    EXPECT_EQ(Caption(bar[3]->text()), "Run report");
    EXPECT_EQ(bar[3]->objectName(), "mnuRunReport");
    EXPECT_EQ(bar[3]->menu(), nullptr);
    EXPECT_EQ(Caption(bar[4]->text()), "Scenes");
    EXPECT_EQ(bar[4]->objectName(), "mnuScenes");
    EXPECT_EQ(bar[4]->menu(), nullptr);
    // All five fit on one row of the fixed-width window.
    EXPECT_LE(window.menuBar()->actionGeometry(bar[4]).right(), window.width());
    // The check of the right edge is not enough alone: a bar that wraps would keep its last item
    // within the width but place it on a second row. Equal tops for the first and the last item
    // rule that out.
    EXPECT_EQ(window.menuBar()->actionGeometry(bar[4]).top(), window.menuBar()->actionGeometry(bar[0]).top());

    auto* properties = rig.Find<QMenu>("mnuProperties");
    ASSERT_NE(properties, nullptr);
    // A menu's menuAction() is the entry that opens it, so this ties the menu found by name to its
    // place on the bar.
    EXPECT_EQ(properties->menuAction(), bar[0]);
    ASSERT_EQ(properties->actions().size(), 1);
    EXPECT_EQ(properties->actions()[0]->objectName(), "mnuLoginProp");
    EXPECT_EQ(Caption(properties->actions()[0]->text()), "Set login and password");

    auto* openServer = rig.Find<QMenu>("openserver");
    ASSERT_NE(openServer, nullptr);
    EXPECT_EQ(openServer->menuAction(), bar[1]);
    // Object name and caption of each item, in menu order. The loop below compares by index, so a
    // new item has to be added here at the same position.
    const std::vector<std::pair<QString, QString>> expected = {
        {"alaska", "ASF-Alaska"}, {"dfd", "DLR-Germany"}, {"edc", "EDC-South Dakota"},
        {"eosdis", "EOSDIS-Israel"}, {"gsfc", "GSFC-Maryland"}, {"jpl", "JPL-California"},
        {"larc", "LARC-Virginia"}, {"nsidc", "NSIDC-Colorado"},
    };
    QList<QAction*> items = openServer->actions();
    // After the data centres' welcome pages and a separator, today's archives.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.size()) + 2);
    // With eight pages the items 0 to 7 are the data centres, 8 is the separator and 9 the STAC
    // search, ten in all.
    EXPECT_TRUE(items[expected.size()]->isSeparator());
    EXPECT_EQ(items[expected.size() + 1]->objectName(), "mnuStacSearch");
    EXPECT_EQ(Caption(items[expected.size() + 1]->text()), "Search a STAC archive…");
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(items[i]->objectName(), expected[i].first);
        EXPECT_EQ(Caption(items[i]->text()), expected[i].second);
        // Only "jpl" is expected to be disabled; every other page must be open to a click.
        EXPECT_EQ(items[i]->isEnabled(), expected[i].first != "jpl");
        EXPECT_TRUE(items[i]->shortcut().isEmpty());
    }
}

TEST(StartWindowFirstStart, FixedWindowAtItsPlaceWithAClientAreaOf352By188) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "Scenegrab");
    EXPECT_EQ(window.objectName(), "frmStart");
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.width(), 352);
    // The menu bar's height depends on style and font, so it is taken off before comparing. The
    // 188 pixels left hold the tabs and the status bar.
    EXPECT_EQ(window.height() - window.menuBar()->height(), 188);
    EXPECT_EQ(window.pos(), QPoint(158, 273));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.centralWidget(), rig.Tabs());
    EXPECT_NEAR(window.font().pointSizeF(), 8.25, 0.01);
    EXPECT_FALSE(window.font().bold());
}

TEST(StartWindowFirstStart, LooksOfTheMarkedControls) {
    WindowRig rig;
    rig.Open();
    QLabel* warning = rig.Label("lblWarning");
    EXPECT_EQ(warning->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_NEAR(warning->font().pointSizeF(), 19.5, 0.01);
    for (const char* name : {"lblYearStart", "lblMonthStart", "lblDayStart", "Label6", "Label7"})
        EXPECT_EQ(rig.Label(name)->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << name;
    // The mask drops the vertical part of the alignment, so only the horizontal centring is
    // compared.
    for (const char* name : {"txtYearStart", "txtMonthStart", "txtDayStart", "txtYearStop", "txtMonthStop", "txtDayStop"})
        EXPECT_EQ(rig.Edit(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << name;
    for (const char* name : {"txtNLat", "txtSLat", "txtELon", "txtWLon"})
        EXPECT_NE(rig.Find<sg::ui::SelectAllLineEdit>(name), nullptr) << name;
    EXPECT_TRUE(rig.Label("CountTxt")->alignment() & Qt::AlignHCenter);
    EXPECT_NE(rig.Label("CountTxt")->frameShape(), QFrame::NoFrame);
    EXPECT_NE(rig.Label("Label5")->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(rig.Label("lbl123")->alignment() & Qt::AlignHCenter);

    auto* version = rig.Find<sg::ui::ClickableLabel>("lblVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(version->palette().color(QPalette::Window), QColor(255, 255, 192));
    // A child widget paints its palette's Window colour only with this switched on; without it the
    // colour checked above would be set but not seen.
    EXPECT_TRUE(version->autoFillBackground());
    EXPECT_TRUE(version->font().bold());
    EXPECT_TRUE(version->font().underline());
    EXPECT_NE(version->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(version->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(version->cursor().shape(), Qt::PointingHandCursor);

    QLabel* image = rig.Label("Image1");
    EXPECT_EQ(image->size(), QSize(100, 100));
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->pixmap().size(), QSize(100, 100));
    EXPECT_TRUE(rig.Button("cmdBegin")->isDefault());
}

// Whether a control's text fits in it.
bool TextFits(QWidget* w) {
    // Measured with the control's own font, since some differ from the window's, such as
    // lblWarning at 19.5 points.
    const QFontMetrics fm(w->font());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return fm.horizontalAdvance(e->text()) + 8 <= e->width();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap() || !l->pixmap().isNull()) return l->heightForWidth(l->width()) <= l->height();
        // The frame takes room on both sides: a text 50 pixels wide in a label with a frame of 1
        // needs a width of 52. A label that wraps is judged above by its height instead, because
        // its text grows downwards.
        return fm.horizontalAdvance(l->text()) + 2 * l->frameWidth() <= l->width() && fm.height() <= l->height();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->sizeHint().width() <= c->width();
    // This must stay before the QAbstractButton case, since a QPushButton is one too. Push buttons
    // are measured by their text plus 6 pixels, the other buttons by their size hint.
    if (auto* b = qobject_cast<QPushButton*>(w)) return fm.horizontalAdvance(b->text()) + 6 <= b->width();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->sizeHint().width() <= b->width();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return fm.horizontalAdvance(g->title()) + 16 <= g->width();
    return true;
}

void CheckLayoutOf(QWidget* container) {
    // Direct children only, because their geometry is relative to this container and can be
    // compared with its rect() and with each other. Controls inside a group box have coordinates
    // of their own and are checked by the recursion below.
    const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // isHidden() asks whether the control itself was hidden, not whether it can be seen now,
        // so controls in a container not yet on screen still count.
        if (child->objectName().isEmpty() || child->isHidden()) continue;
        SCOPED_TRACE(child->objectName().toStdString());
        EXPECT_TRUE(container->rect().contains(child->geometry())) << "outside its container";
        EXPECT_TRUE(TextFits(child)) << "text cut off";
        for (QWidget* other : children) {
            // Each pair is met twice, once under either name. Controls that merely touch pass: one
            // at x 0 with width 10 covers 0 to 9, and its neighbour may start at 10.
            if (other == child || other->objectName().isEmpty() || other->isHidden()) continue;
            EXPECT_FALSE(child->geometry().intersects(other->geometry()))
                << "covers " << other->objectName().toStdString();
        }
        if (qobject_cast<QGroupBox*>(child)) CheckLayoutOf(child);
    }
}

TEST(StartWindowLayout, NoControlIsCutOffOrCoversAnother) {
    WindowRig rig;
    auto& window = rig.Open();
    // Must come before the loop, as CheckLayoutOf skips hidden controls and would leave the
    // warning's place unchecked.
    rig.Label("lblWarning")->show();  // shown during a run
    window.show();
    for (int i = 0; i < rig.Tabs()->count(); ++i) {
        SCOPED_TRACE(rig.Tabs()->tabText(i).toStdString());
        // A page is brought to the front and its pending events are handled before it is measured,
        // so that its layout is settled. The disabled tabs are covered as well.
        rig.Tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        CheckLayoutOf(rig.Tabs()->widget(i));
        // With the variable set to an existing directory, each page is also saved there, as
        // tab0.png to tab3.png. The checks are the same with or without it.
        if (qEnvironmentVariableIsSet("SG_UI_SHOTS"))
            window.grab().save(qEnvironmentVariable("SG_UI_SHOTS") + QString("/tab%1.png").arg(i));
    }
    // The status bar lies outside the tab pages, so the loop above does not reach this panel.
    EXPECT_TRUE(TextFits(rig.Label("Panel1")));
}

TEST(StartWindowWholeTexts, ALongFolderIsCutInTheMiddleWithTheWholePathInItsTooltip) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    auto* folder = rig.Find<sg::ui::MiddleElidedLineEdit>("txtWorkFolder");
    ASSERT_NE(folder, nullptr);
    // Taken before the long path is set, to show at the end that the box did not grow or move with
    // its text.
    const QRect place = folder->geometry();
    EXPECT_EQ(folder->ShownText(), "Working Dir");  // a short text is shown whole

    const std::string path = "/home/someone/projects/landsat/2000/edc-search-of-january/scenes/";
    window.SetText(sg::listing::ListingBox::WorkFolder, path);
    QApplication::processEvents();
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), path);  // the batch still reads the whole path
    EXPECT_EQ(folder->toolTip().toStdString(), path);
    // text() gives the whole path and ShownText() the shortened form. The cut must leave both ends
    // readable: where the path starts and the folder it leads to.
    const QString shown = folder->ShownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("scenes/")) << shown.toStdString();
    EXPECT_LE(folder->fontMetrics().horizontalAdvance(shown), folder->width() - 8);
    EXPECT_EQ(folder->geometry(), place);

    // Typed into, the tooltip follows.
    folder->setText("/tmp/x/");
    // The text was set on the box itself this time, not through the window, so the tooltip has to
    // follow the box's own text. The short path fits and is shown without an ellipsis.
    EXPECT_EQ(folder->toolTip(), "/tmp/x/");
    EXPECT_EQ(folder->ShownText(), "/tmp/x/");
}

TEST(StartWindowWholeTexts, StatusPanelsTwoAndThreeCarryTheirWholeTextAsTooltip) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    const QRect panel2 = rig.Label("Panel2")->geometry();
    const std::string message = "Fetching the image of item 12 failed: HTTP 404 for "
                                "http://edcimswww.cr.usgs.gov/imswww-usr/browse/LE7_0330372000015.jpg";
    window.SetStatusText(2, message);
    window.SetStatusText(3, "12");
    QApplication::processEvents();
    EXPECT_EQ(rig.Label("Panel2")->toolTip().toStdString(), message);
    EXPECT_EQ(rig.Label("Panel3")->toolTip(), "12");
    EXPECT_EQ(rig.Label("Panel2")->geometry(), panel2);  // a long text does not move the panels
    // The label keeps the whole message as its text; only what is shown gets shortened.
    EXPECT_EQ(rig.Label("Panel2")->text().toStdString(), message);

    // Cut out in the middle: the end of a count-down stays in view.
    auto* panel = rig.Find<sg::ui::MiddleElidedLabel>("Panel2");
    ASSERT_NE(panel, nullptr);
    window.SetStatusText(2, "Server not reachable — trying again in 12 s");
    // Read straight after SetStatusText, with no events processed in between, so the shortened
    // text must already match the new message.
    const QString shown = panel->ShownText();
    EXPECT_TRUE(shown.endsWith("in 12 s")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("Server")) << shown.toStdString();
    // contentsRect() leaves out the frame, so the shortened text has to fit into the room inside
    // it.
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
    EXPECT_EQ(window.width(), 352);
}

} // namespace
