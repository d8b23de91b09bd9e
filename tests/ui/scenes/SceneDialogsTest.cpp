// The Scenes window's save dialog: open at once, the chosen file later.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QWidget>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "ui/dialogs/QtWindowDialogs.h"
#include "ui/scenes/SceneDialogs.h"

namespace {

// Opens the real save dialog and checks that ChooseSaveFile returns while it is still up, with the
// callback run only on acceptance. The test finds the dialog by its object name under the owner,
// accepts one and rejects the next.
TEST(QtSceneDialogs, TheSaveDialogReturnsAtOnceAndGivesTheFileOnceChosen) {
    sg::test::TempDir dir;
    QWidget owner;
    owner.show();
    sg::ui::QtWindowDialogs messages;
    sg::ui::QtSceneDialogs dialogs(messages);
    std::vector<std::string> chosen;
    const std::string start = (dir.path() / "scenes.csv").string();
    dialogs.ChooseSaveFile(&owner, "Export all scenes", start, "CSV files (*.csv)",
                           [&](const std::string& path) { chosen.push_back(path); });
    auto* dialog = owner.findChild<QFileDialog*>("dlgSaveFile");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(chosen.empty());

    dialog->selectFile(QString::fromStdString(start));
    // QFileDialog declares accept() protected; it is public in QDialog, and the virtual call still
    // runs the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();  // Save pressed
    EXPECT_EQ(chosen, std::vector<std::string>{start});

    // Cancelled, it gives nothing.
    dialogs.ChooseSaveFile(&owner, "Export all scenes", start, "CSV files (*.csv)",
                           [&](const std::string& path) { chosen.push_back(path); });
    // Delivers pending deleteLater() requests, so that a finished first dialog does not turn up in
    // the search below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto dialogsOpen = owner.findChildren<QFileDialog*>("dlgSaveFile");
    ASSERT_FALSE(dialogsOpen.isEmpty());
    dialogsOpen.back()->reject();
    EXPECT_EQ(chosen.size(), 1u);
}

} // namespace
