// The message boxes and choosers of the windows: open at once, the answer later.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "ui/dialogs/QtWindowDialogs.h"

namespace {

TEST(QtWindowDialogs, ANoticeReturnsAtOnceWithItsBoxOpenInFrontOfItsWindow) {
    QWidget owner;
    owner.show();
    sg::ui::QtWindowDialogs dialogs;
    dialogs.Notice(&owner, "The folder is in use.", sg::MsgIcon::Warning);
    // Finding the box among the owner's children also proves that it was given this window as its
    // parent.
    auto* box = owner.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "The folder is in use.");
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    box->accept();
    // No event loop runs here, so deletions that were put off until later are carried out by hand
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owner.findChild<QMessageBox*>(), nullptr);  // gone once closed
}

TEST(QtWindowDialogs, TheChoosersForUseDuringARunReturnAtOnceAndGiveTheChoiceLater) {
    sg::test::TempDir dir;
    dir.write("bay.query", "x");
    QWidget owner;
    owner.show();
    sg::ui::QtWindowDialogs dialogs;
    std::vector<std::string> folders, files;
    dialogs.ChooseFolderThen(&owner, "Choose working folder", dir.path().string(),
                             [&](const std::string& folder) { folders.push_back(folder); });
    dialogs.ChooseOpenFileThen(&owner, "Query file (*.query)", [&](const sg::ChosenFile& file) { files.push_back(file.title); });
    const auto open = owner.findChildren<QFileDialog*>();
    // Below, open[0] is taken as the folder chooser and open[1] as the file chooser, so the two
    // calls above must keep their order.
    ASSERT_EQ(open.size(), 2);
    for (QFileDialog* dialog : open) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    }
    EXPECT_TRUE(folders.empty() && files.empty());
    open[1]->selectFile(QString::fromStdString((dir.path() / "bay.query").string()));
    // QFileDialog makes accept() protected. Called through QDialog it is public, and being virtual
    // it still runs the file dialog's own version.
    static_cast<QDialog*>(open[1])->accept();
    EXPECT_EQ(files, std::vector<std::string>{"bay.query"});
    // Closing without a choice must not call the callback at all, not even with an empty folder.
    open[0]->reject();
    EXPECT_TRUE(folders.empty());
}

} // namespace
