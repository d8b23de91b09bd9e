// The order in which Tab walks the controls of the main window's tabs and of
// the login dialog.
#include <gtest/gtest.h>

#include <QComboBox>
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
    std::vector<std::string> names;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->parentWidget() == first->parentWidget() &&
            !widget->objectName().isEmpty()) {
            names.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != first);
    return names;
}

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
    WindowRig rig;
    rig.Open();
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.first);
        QWidget* first = rig.Find<QWidget>(c.first);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(KeyboardOrder(first), c.order);
    }
}

TEST(KeyboardOrder, TabWalksTheLoginDialogFromServerToCancel) {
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
