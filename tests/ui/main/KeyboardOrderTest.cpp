// The order in which Tab walks the controls of the main window's tabs and of
// the login dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"
#include "ui/WindowRig.h"
#include "ui/dialogs/LoginPropDialog.h"

namespace {

using sg::test::WindowRig;

// The named controls beside `first` that Tab reaches, in the order it reaches
// them, starting at `first`.
std::vector<std::string> KeyboardOrder(QWidget* first) {
    // The names come back in Tab order, so a test can compare the whole vector with an expected
    // list and catch a missing, extra or misplaced control at once.
    std::vector<std::string> names;
    QWidget* widget = first;
    // Qt's focus chain is a ring, so the test for being back at `first` comes after the step. A
    // plain while loop would stop before visiting anything.
    do {
        // The ring also holds labels, pages, menus and the inner parts of composite widgets.
        // Wanting Tab focus, the same parent and a name leaves the controls of one page.
        // Visibility and enabled state are not looked at, so a page that is not in front can be
        // walked too.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->parentWidget() == first->parentWidget() &&
            !widget->objectName().isEmpty()) {
            names.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != first);
    return names;
}

// `order` starts with `first` itself, since the walk records its starting widget before moving on.
struct OrderCase {
    const char* first;
    std::vector<std::string> order;
};

TEST(KeyboardOrder, TabWalksEachTabOfTheMainWindowInItsOrder) {
    const OrderCase cases[] = {
        // The folder row, the check boxes, the buttons, the range; the server list last.
        {"txtWorkFolder",
         {"txtWorkFolder", "cmdBrowse", "chkShow", "chkEnlargeWebbrowser", "cmdBegin", "cmdCancel", "txtFrom", "txtTo",
          "cmbServer"}},
        // Row by row; the coordinates as the compass stands.
        {"txtQueryFolder",
         {"txtQueryFolder", "cmdBrowseQuery", "cmdQuery", "txtQueryName", "cmdLoadQuery", "txtYearStart",
          "txtMonthStart", "txtDayStart", "txtYearStop", "txtMonthStop", "txtDayStop", "txtNLat", "txtELon", "txtWLon",
          "txtSLat"}},
        {"chkTurnLogging", {"chkTurnLogging"}},
        {"txtSetLogFile", {"txtSetLogFile", "cmdSetLogFile", "optNewLogFile", "optAppendLogFile"}},
    };
    // One window serves all four cases, because walking the chain moves no focus and changes
    // nothing.
    WindowRig rig;
    rig.Open();
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.first);
        QWidget* first = rig.Find<QWidget>(c.first);
        // Fatal rather than EXPECT, because KeyboardOrder dereferences the widget straight away.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(KeyboardOrder(first), c.order);
    }
}

TEST(KeyboardOrder, TabWalksTheLoginDialogFromServerToCancel) {
    // The dialog is built on the store and the store on the settings and the seal. Reverse
    // destruction takes the dialog down first.
    sg::test::TempDir keys;
    sg::test::MemorySettings settings;
    sg::PasswordSeal seal(keys.path() / "Scenegrab.key");
    sg::SettingsStore store(settings, seal);
    sg::ui::LoginPropDialog dialog(store);
    QWidget* first = dialog.findChild<QComboBox*>("cmbServers");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KeyboardOrder(first),
              (std::vector<std::string>{"cmbServers", "txtUserName", "txtUserPassword", "cmdSave", "cmdLoginCancel"}));
}

} // namespace

namespace {

// Waits up to a second for `done`, letting events run.
bool Soon(const std::function<bool()>& done) {
    // 100 waits of 10 ms make the second. `done` is asked before each wait, so a condition that
    // already holds costs no time.
    for (int i = 0; i < 100 && !done(); ++i) QTest::qWait(10);
    // `done` is called once more here, even after it has returned true. A condition passed in must
    // therefore bear being run repeatedly.
    return done();
}

// The main window shown and active, as a user at the keyboard has it.
struct ActiveWindow : WindowRig {
    // Shortcuts and menu keys are delivered through the active window, so it has to be shown and
    // activated before a test sends keys.
    ActiveWindow() {
        auto& shown = Open();
        shown.show();
        shown.activateWindow();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
    }
};

TEST(KeyboardMenus, AltAloneAndF10HighlightTheFirstMenu) {
    // A new window for each key keeps a menu highlighted by the first from counting for the
    // second.
    for (const bool f10 : {false, true}) {
        SCOPED_TRACE(f10 ? "F10" : "Alt");
        ActiveWindow rig;
        QMenuBar* bar = rig.window->menuBar();
        if (f10) {
            QTest::keyClick(rig.window.get(), Qt::Key_F10);
        } else {
            // Alt alone counts when it is released with no other key in between, so press and
            // release are sent separately, the release without the modifier.
            QTest::keyPress(rig.window.get(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(rig.window.get(), Qt::Key_Alt, Qt::NoModifier);
        }
        EXPECT_EQ(bar->activeAction(), bar->actions().first());
        // An open popup takes the keyboard, so it is closed before the next round.
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
    }
}

TEST(KeyboardMenus, EveryCaptionReadsAsBeforeWithALetterOfItsOwn) {
    WindowRig rig;
    auto& window = rig.Open();
    // Letters are kept in lower case, as Alt+F and Alt+f are one shortcut: "&File" and "&find"
    // would both insert 'f', and the second insert reports false.
    std::set<QChar> letters;
    for (QAction* action : window.menuBar()->actions()) {
        const QString text = action->text();
        const qsizetype amp = text.indexOf('&');
        // Fatal, because without an ampersand `amp` is -1 and `text[amp + 1]` would take the
        // caption's first letter for its shortcut.
        ASSERT_GE(amp, 0) << text.toStdString();
        EXPECT_TRUE(letters.insert(text[amp + 1].toLower()).second) << text.toStdString();
        if (!action->menu()) continue;
        // A fresh set for each menu: item letters compete only inside the open menu, so two menus
        // may use the same one.
        std::set<QChar> inner;
        for (QAction* item : action->menu()->actions()) {
            if (item->isSeparator()) continue;
            const qsizetype at = item->text().indexOf('&');
            ASSERT_GE(at, 0) << item->text().toStdString();
            EXPECT_TRUE(inner.insert(item->text()[at + 1].toLower()).second) << item->text().toStdString();
        }
    }
    // The tabs that can be chosen have theirs too, apart from the menus'.
    for (int tab : {1, 2}) {
        // The tab letters go into the set of the menu bar's letters, since both answer to Alt in
        // the same window and a shared one would be ambiguous.
        const QString text = rig.Tabs()->tabText(tab);
        const qsizetype amp = text.indexOf('&');
        ASSERT_GE(amp, 0) << text.toStdString();
        EXPECT_TRUE(letters.insert(text[amp + 1].toLower()).second) << text.toStdString();
    }
}

// `reached` is a plain function pointer, so the lambdas below cannot capture and get the rig as
// their argument.
struct LetterCase {
    const char* name;
    Qt::Key key;
    bool (*reached)(WindowRig&);
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

class MenuLetter : public ::testing::TestWithParam<LetterCase> {};

TEST_P(MenuLetter, AltAndTheLetterRunsTheCommand) {
    ActiveWindow rig;
    QTest::keyClick(rig.window.get(), GetParam().key, Qt::AltModifier);
    // The result is polled, as a menu or window may appear only after further events have run.
    EXPECT_TRUE(Soon([&] { return GetParam().reached(rig); }));
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Commands, MenuLetter,
    ::testing::Values(
        LetterCase{"ServersInfo", Qt::Key_I, [](WindowRig& r) { return r.window->ServersInfo() != nullptr; }},
        LetterCase{"RunReport", Qt::Key_R, [](WindowRig& r) { return r.window->RunReport() != nullptr; }},
        // No folder yet: the Scenes command says to choose one.
        LetterCase{"Scenes", Qt::Key_C, [](WindowRig& r) { return !r.dialogs.messages.empty(); }},
        LetterCase{"Help", Qt::Key_H, [](WindowRig& r) { return r.Tabs()->currentIndex() == 2; }},
        LetterCase{"OpenServer", Qt::Key_O,
                   [](WindowRig&) {
                       // With no popup open the pointer is null, qobject_cast passes null on, and
                       // the poll simply goes round again.
                       auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                       return menu && menu->objectName() == "openserver";
                   }},
        LetterCase{"PropertiesThenLogin", Qt::Key_P,
                   [](WindowRig& r) {
                       // This condition also acts: a poll that finds the menu open presses L in
                       // it, and later polls without a popup just look for the dialog.
                       if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                           QTest::keyClick(menu, Qt::Key_L);
                       return r.window->LoginDialog() != nullptr;
                   }}),
    [](const ::testing::TestParamInfo<LetterCase>& c) { return std::string(c.param.name); });

} // namespace
