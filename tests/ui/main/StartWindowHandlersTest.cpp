// What the main window's handlers do: Cancel, the close steps, the two window
// check boxes, Enter and Esc, select-all on focus, the menus, refusing a second
// operation while one runs, and a batch stopped by closing the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "state/StepError.h"
#include "support/RunEndedBy.h"
#include "support/TempDir.h"
#include "ui/preview/ImagePreviewWindow.h"
#include "ui/dialogs/LoginPropDialog.h"
#include "ui/dialogs/ServersInfoWindow.h"
#include "ui/WindowRig.h"
#include "state/FolderLock.h"

namespace {

using sg::test::TempDir;
using sg::test::WindowRig;

// Runs the body with `folder` as the current folder.
class CurrentFolder {
public:
    // The old folder is saved in the initialiser, before the body changes it. The current folder
    // belongs to the whole process, so without the restore later tests would run in a folder that
    // may be gone.
    explicit CurrentFolder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Runs also when a failed ASSERT leaves the test early.
    ~CurrentFolder() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

TEST(StartWindowCancel, DeletesThePageFilesClosesChannelsAndEndsTheProgram) {
    TempDir work;
    for (const char* name : {"first.txt", "first2.txt", "temp0.txt", "lastfile", "150100_102233.jpg"})
        work.write(name, "x");
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    // Set directly instead of through "...", so that nothing but the Cancel handler works on the
    // folder.
    window.State().workFolder = work.folder();
    // Two channels are left open, one reading and one writing, to see that Cancel closes both.
    // Their files are among those it must keep.
    window.Files().OpenForReading(1, work.file("temp0.txt"));
    window.Files().OpenForWriting(2, work.file("lastfile"));

    rig.Button("cmdCancel")->click();

    EXPECT_FALSE(work.exists("first.txt"));
    EXPECT_FALSE(work.exists("first2.txt"));
    // Files that are not page files stay, including the two that were open.
    for (const char* kept : {"temp0.txt", "lastfile", "150100_102233.jpg"}) EXPECT_TRUE(work.exists(kept)) << kept;
    EXPECT_FALSE(window.Files().IsOpen(1));
    EXPECT_FALSE(window.Files().IsOpen(2));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(rig.fetcher.cancels, 1);
    EXPECT_EQ(rig.browser.count("CloseWindow"), 1);
    // The fake records the exit code instead of ending the process, so the test can look at what
    // is left.
    EXPECT_EQ(rig.dialogs.endCodes, std::vector<int>{0});
    EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(StartWindowCancel, WithoutWorkingFolderDeletesNothing) {
    // With no working folder set, a bare "first.txt" would resolve against the current folder.
    // These two files are the bait that such a deletion would take.
    TempDir current;
    current.write("first.txt", "page");
    current.write("first2.txt", "lines");
    // Declared after `current`, so it is destroyed first and the process has left the folder
    // before the folder goes.
    CurrentFolder inside(current.path());
    WindowRig rig;
    rig.Open();
    rig.Button("cmdCancel")->click();
    EXPECT_TRUE(current.exists("first.txt"));
    EXPECT_TRUE(current.exists("first2.txt"));
    EXPECT_EQ(rig.dialogs.endCodes, std::vector<int>{0});
}

TEST(StartWindowCancel, IsSilentWhenTheFilesOrTheFolderAreMissing) {
    TempDir work;
    // A directory under the page file's name makes the deletion impossible without any change to
    // permissions.
    std::filesystem::create_directory(work.path() / "first.txt");  // a folder is not deleted
    // Two ways to fail: a folder whose first.txt cannot be deleted, and a folder that does not
    // exist. Cancel must end with code 0 in both.
    for (const std::string& folder : {work.folder(), work.folder() + "gone/"}) {
        SCOPED_TRACE(folder);
        WindowRig rig;
        auto& window = rig.Open();
        window.State().workFolder = folder;
        rig.Button("cmdCancel")->click();
        EXPECT_TRUE(rig.dialogs.messages.empty());
        EXPECT_EQ(rig.dialogs.endCodes, std::vector<int>{0});
    }
    EXPECT_TRUE(std::filesystem::is_directory(work.path() / "first.txt"));
}

TEST(StartWindowClose, CancelsTheFetchClosesBothWindowsStopsThePumpAndLeavesTheLoginDialog) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    rig.Check("chkShow")->setChecked(true);
    rig.Check("chkEnlargeWebbrowser")->setChecked(true);
    ASSERT_NE(window.Preview().Window(), nullptr);
    window.findChild<QAction*>("mnuLoginProp")->trigger();
    // A QPointer turns null when its object is destroyed, so the check after the close can tell a
    // living dialog from a dangling address.
    QPointer<sg::ui::LoginPropDialog> login = window.LoginDialog();
    ASSERT_TRUE(login);

    // close() sends the same close event as the window's close box; the Cancel button is not
    // involved.
    window.close();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(rig.fetcher.cancels, 1);
    EXPECT_EQ(window.Preview().Window(), nullptr);
    EXPECT_FALSE(rig.Check("chkShow")->isChecked());
    EXPECT_EQ(rig.browser.count("CloseWindow"), 1);
    EXPECT_FALSE(rig.Check("chkEnlargeWebbrowser")->isChecked());
    // The stop request is how a running batch learns of the close: its next Pump throws
    // Interrupted and unwinds the run.
    EXPECT_TRUE(rig.loop.Stop().Requested());
    EXPECT_EQ(sg::test::EndingThrownBy([&] { rig.loop.Pump(); }), sg::RunEnding::Interrupted);
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isVisible());
    // Unlike Cancel, closing the window does not ask for the program's end through an exit code.
    EXPECT_TRUE(rig.dialogs.endCodes.empty());
}

TEST(StartWindowCheckBoxes, ShowShowsAndHidesThePreviewAndItsCloseClearsTheBox) {
    TempDir pictures;
    QImage(40, 10, QImage::Format_RGB32).save(QString::fromStdString(pictures.file("wide.jpg")), "JPG");
    WindowRig rig;
    auto& window = rig.Open();
    QCheckBox* show = rig.Check("chkShow");

    show->setChecked(true);
    // Held in a QPointer to tell hiding from destruction in the steps that follow.
    QPointer<sg::ui::ImagePreviewWindow> first = window.Preview().Window();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // Without a parent the preview is a window of its own and is not destroyed as a child of the
    // main window.
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_TRUE(window.PreviewTicked());
    window.Preview().SetPreviewPicture(pictures.file("wide.jpg"));

    show->setChecked(false);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(window.PreviewTicked());
    show->setChecked(true);
    // Unticking only hid the window: ticking again brings back the same object, with its picture.
    EXPECT_EQ(window.Preview().Window(), first.data());
    EXPECT_FALSE(first->ImageBox()->pixmap().isNull());  // hiding keeps the picture

    // Closing goes further than unticking. The box is cleared and Window() is null at once, while
    // the object itself waits for its deferred deletion.
    first->close();
    EXPECT_FALSE(show->isChecked());
    EXPECT_EQ(window.Preview().Window(), nullptr);
    // Deferred deletions wait for an event loop to take them up, so the test delivers them by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);  // destroyed

    show->setChecked(true);
    sg::ui::ImagePreviewWindow* second = window.Preview().Window();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->ImageBox()->pixmap().isNull());  // a new, empty window
}

TEST(StartWindowCheckBoxes, EnlargeShowsTheBrowserWindowWithTheDocumentTitleWhenThereIsOne) {
    // `title` without a value means that the browser has no document. The caption must then stay
    // as it was.
    struct Case {
        std::optional<std::string> title;
        bool captionSet;
    };
    for (const Case& c : {Case{std::string("EOS Data Gateway: Browse Product"), true}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.title.value_or("<no document>"));
        WindowRig rig;
        rig.browser.title = c.title;
        // A marker that shows whether the caption was written at all.
        rig.browser.caption = "before";
        rig.Open();
        QCheckBox* enlarge = rig.Check("chkEnlargeWebbrowser");
        enlarge->setChecked(true);
        EXPECT_TRUE(rig.browser.shown);
        EXPECT_EQ(rig.browser.caption, c.captionSet ? *c.title : "before");

        enlarge->setChecked(false);
        EXPECT_FALSE(rig.browser.shown);
        EXPECT_EQ(rig.browser.count("CloseWindow"), 0);  // the page stays alive

        enlarge->setChecked(true);
        // The browser's own close box has to clear the check box, or the box would claim a window
        // that is no longer shown.
        rig.browser.CloseBoxPressed();
        EXPECT_FALSE(enlarge->isChecked());
    }
}

TEST(StartWindowCheckBoxes, AFailingTitleReadLeavesTheCaption) {
    // A browser whose title read throws. The handler has to catch the error itself and still show
    // the window.
    class ThrowingTitle : public sg::test::FakeBrowserHost {
    public:
        std::optional<std::string> Title() override { throw sg::StepError("no document"); }
    };
    WindowRig rig;
    ThrowingTitle browser;
    // The rig's own window is not opened. This one is built from the rig's parts with the throwing
    // browser in place of the usual one, and `browser` is declared before it so as to outlive it.
    sg::ui::StartWindow window({rig.store, rig.hosts, rig.fetcher, rig.loop, browser, rig.starter, rig.dialogs});
    window.findChild<QCheckBox*>("chkEnlargeWebbrowser")->setChecked(true);
    EXPECT_TRUE(browser.shown);
    EXPECT_EQ(browser.count("SetCaption"), 0);
    EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(StartWindowKeys, EnterPressesBeginUnlessAnotherButtonHasTheFocus) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    // Focus and key events depend on an active window, so going on without one would only give
    // misleading failures.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A text box and a check box: neither is a push button, so Enter goes to Begin.
    for (const char* name : {"txtFrom", "chkShow"}) {
        SCOPED_TRACE(name);
        rig.dialogs.messages.clear();
        QWidget* target = rig.Find<QWidget>(name);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        ASSERT_EQ(rig.dialogs.messages.size(), 1u);
        // With no folder chosen Begin answers with this message, which serves as the sign that it
        // was pressed.
        EXPECT_EQ(rig.dialogs.messages[0].text, "You need to choose working directory first");
    }
    rig.dialogs.messages.clear();
    // The keypad's Enter is a key code of its own, distinct from Return, and has to work as well.
    QTest::keyClick(rig.Edit("txtTo"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(rig.dialogs.messages.size(), 1u);

    // The focused "..." button takes Enter: the folder chooser, not Begin.
    rig.dialogs.messages.clear();
    rig.Button("cmdBrowse")->setFocus();
    QTest::keyClick(rig.Button("cmdBrowse"), Qt::Key_Return);
    // One request to the chooser and no message: the focused button acted, and Begin did not run
    // besides.
    EXPECT_EQ(rig.dialogs.folderRequests.size(), 1u);
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_TRUE(rig.dialogs.endCodes.empty());
}

// Enter in the working-folder box takes the typed folder as "..." takes a
// chosen one (it pressed Begin, which ran on the folder chosen before).
TEST(StartWindowKeys, EnterInTheFolderBoxTakesTheTypedFolder) {
    sg::test::ListingFolderRig rig;
    auto& window = rig.Open();
    window.show();
    QLineEdit* box = rig.Edit("txtWorkFolder");
    box->setFocus();
    // The typed path is the plain one; afterwards the state and the box both hold the folder()
    // form, just as after choosing.
    box->setText(QString::fromStdString(rig.work.path().string()));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window.State().workFolder, rig.work.folder());
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), rig.work.folder());
    EXPECT_TRUE(rig.dialogs.folderRequests.empty());
    EXPECT_TRUE(rig.dialogs.messages.empty()) << rig.dialogs.texts().front();  // no Begin, no box

    // A folder that is not there is said so, and nothing else happens.
    box->setText(QString::fromStdString((rig.work.path() / "gone").string()));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, "There is no folder " + (rig.work.path() / "gone").string() + ".");
    // A refused folder leaves the previous one in force, so a later Begin still works on a folder
    // that exists.
    EXPECT_EQ(window.State().workFolder, rig.work.folder());
}

TEST(StartWindowKeys, EscPressesCancel) {
    // A text box, a button and a check box, to show that Esc is not swallowed by the focused
    // control. The window is rebuilt each time because Cancel closes it.
    for (const char* name : {"txtTo", "cmdBegin", "chkEnlargeWebbrowser"}) {
        SCOPED_TRACE(name);
        WindowRig rig;
        auto& window = rig.Open();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* target = rig.Find<QWidget>(name);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(rig.dialogs.endCodes, std::vector<int>{0});
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(rig.dialogs.messages.empty());
    }
}

TEST(StartWindowFocus, CoordinateBoxesSelectTheirWholeTextOnFocus) {
    WindowRig rig;
    auto& window = rig.Open();
    rig.Tabs()->setTabEnabled(0, true);  // so that its boxes can take the focus here
    rig.Tabs()->setCurrentIndex(0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (const char* name : {"txtNLat", "txtSLat", "txtELon", "txtWLon"}) {
        SCOPED_TRACE(name);
        QLineEdit* box = rig.Edit(name);
        box->setText(QString(name) + " 12.5");
        // The focus is moved away first, so that the click below really brings it to the box.
        rig.Edit("txtQueryName")->setFocus();

        // The click lands near the right edge, where a line edit would normally put the cursor and
        // drop any selection. Selecting all must therefore outlast the mouse press and release.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectionStart(), 0);
        EXPECT_EQ(box->selectedText(), box->text());

        QTest::keyClick(box, Qt::Key_7);  // typing replaces the old value
        EXPECT_EQ(box->text(), "7");

        rig.Edit("txtQueryName")->setFocus();
        box->setText("45");
        // Focus set by code, with neither mouse nor Tab, must select the text too.
        box->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(box->selectedText(), "45");

        // An empty box: nothing to select, nothing raised.
        rig.Edit("txtQueryName")->setFocus();
        box->clear();
        box->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(box->hasSelectedText());
    }
    // Other boxes keep the ordinary behaviour.
    QLineEdit* name = rig.Edit("txtQueryName");
    // Counter-check: the focus leaves the query name box for a coordinate box, and a click then
    // brings it back without selecting anything.
    rig.Edit("txtNLat")->setFocus();
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 6, name->height() / 2));
    EXPECT_FALSE(name->hasSelectedText());
    EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(StartWindowMenus, LoginAndServersInfoOpenOnceWithoutOwnerAndComeForwardAgain) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    QAction* login = window.findChild<QAction*>("mnuLoginProp");
    QAction* info = window.findChild<QAction*>("mnuServersInfo");
    login->trigger();
    info->trigger();
    // QPointers again, so that the later steps can tell the same window from a new one and notice
    // its destruction.
    QPointer<sg::ui::LoginPropDialog> dialog = window.LoginDialog();
    QPointer<sg::ui::ServersInfoWindow> servers = window.ServersInfo();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(servers);
    // With no owner the two windows can lie behind the main window instead of being kept above it.
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(servers->parentWidget(), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(servers->isVisible());
    EXPECT_FALSE(dialog->isModal());

    // Choosing the entries again must raise the windows that are open; the pointers compared next
    // show that no second pair was made.
    login->trigger();
    info->trigger();
    EXPECT_EQ(window.LoginDialog(), dialog.data());
    EXPECT_EQ(window.ServersInfo(), servers.data());
    // A dialog parented to the main window would be found here, whatever LoginDialog() returned.
    EXPECT_EQ(window.findChildren<sg::ui::LoginPropDialog*>().size(), 0);

    // Closed, it goes; chosen again, a new one opens.
    dialog->close();
    // The closed dialog is deleted later by an event, which is delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
    login->trigger();
    ASSERT_NE(window.LoginDialog(), nullptr);
    EXPECT_TRUE(window.LoginDialog()->isVisible());
}

TEST(StartWindowMenus, TheScenesAndRunReportWindowsCloseWithTheMainWindow) {
    sg::test::ListingFolderRig rig;
    auto& window = rig.OpenAndChooseFolder();
    window.findChild<QAction*>("mnuScenes")->trigger();
    window.findChild<QAction*>("mnuRunReport")->trigger();
    // The accessor may return null, so it is tested before the window behind it is asked.
    ASSERT_TRUE(window.Scenes() && window.Scenes()->isVisible());
    ASSERT_TRUE(window.RunReport() && window.RunReport()->isVisible());
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both outcomes count as closed: the window is already deleted, or it still exists but is
    // hidden.
    EXPECT_TRUE(!window.Scenes() || !window.Scenes()->isVisible());
    EXPECT_TRUE(!window.RunReport() || !window.RunReport()->isVisible());
}

TEST(StartWindowMenus, EscClosesServersInfo) {
    WindowRig rig;
    auto& window = rig.Open();
    window.findChild<QAction*>("mnuServersInfo")->trigger();
    ASSERT_TRUE(window.ServersInfo() && window.ServersInfo()->isVisible());
    window.ServersInfo()->activateWindow();
    // Esc is meant for this window and not for the main one, where it would press Cancel.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.ServersInfo()));
    QTest::keyClick(window.ServersInfo(), Qt::Key_Escape);
    EXPECT_FALSE(window.ServersInfo() && window.ServersInfo()->isVisible());
}

TEST(StartWindowMenus, OpenServerItemsAndTheVersionLabelStartTheBrowserWithTheirPages) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    // Each menu entry's object name with the code of the centre whose page it opens. The two often
    // differ, as "alaska" and ASF or "dfd" and DLR do.
    const std::vector<std::pair<const char*, const char*>> items = {
        {"alaska", "ASF"}, {"dfd", "DLR"}, {"edc", "EDC"}, {"eosdis", "EOSDIS"},
        {"gsfc", "GSFC"}, {"larc", "LARC"}, {"nsidc", "NSIDC"},
    };
    for (const auto& [name, centre] : items) {
        SCOPED_TRACE(name);
        rig.starter.started.clear();
        window.findChild<QAction*>(name)->trigger();
        ASSERT_EQ(rig.starter.started.size(), 1u);
        EXPECT_EQ(rig.starter.started[0].program, "/usr/bin/test-browser");
        // The expected address comes from the launcher's own function, so this checks which centre
        // was picked and that the address is the sole argument, not its wording.
        EXPECT_EQ(rig.starter.started[0].arguments,
                  std::vector<std::string>{sg::ui::WelcomeLauncher::WelcomeAddress(rig.hosts, centre)});
    }
    rig.starter.started.clear();
    // This entry starts no browser, unlike the seven above.
    window.findChild<QAction*>("jpl")->trigger();
    EXPECT_TRUE(rig.starter.started.empty());

    // The label sits on the third tab, which must be in front for a mouse click to reach it.
    rig.Tabs()->setCurrentIndex(2);
    QTest::mouseClick(rig.Label("lblVersion"), Qt::LeftButton);
    ASSERT_EQ(rig.starter.started.size(), 1u);
    EXPECT_EQ(rig.starter.started[0].arguments,
              std::vector<std::string>{sg::ui::WelcomeLauncher::AuthorAddress(rig.hosts)});
}

TEST(StartWindowMenus, AWelcomePageThatCannotBeOpenedIsExplainedInTheWindowClickedIn) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    // From here the starter reports failure, as though the browser could not be run.
    rig.starter.succeed = false;
    window.findChild<QAction*>("edc")->trigger();
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].owner, &window);
    EXPECT_EQ(rig.dialogs.messages[0].icon, sg::MsgIcon::Warning);
    // The message names both the program that failed and the address, enough to open the page by
    // hand.
    EXPECT_NE(rig.dialogs.messages[0].text.find("/usr/bin/test-browser"), std::string::npos);
    EXPECT_NE(rig.dialogs.messages[0].text.find(sg::ui::WelcomeLauncher::WelcomeAddress(rig.hosts, "EDC")),
              std::string::npos);

    window.findChild<QAction*>("mnuServersInfo")->trigger();
    sg::ui::ServersInfoWindow* info = window.ServersInfo();
    ASSERT_NE(info, nullptr);
    QTest::mouseClick(info->findChild<QLabel*>("lblNSIDC"), Qt::LeftButton);
    ASSERT_EQ(rig.dialogs.messages.size(), 2u);
    // The box belongs to the window that was clicked, so it appears over Servers Info and not over
    // the main window.
    EXPECT_EQ(rig.dialogs.messages[1].owner, info);
    EXPECT_NE(rig.dialogs.messages[1].text.find(sg::ui::WelcomeLauncher::WelcomeAddress(rig.hosts, "NSIDC")),
              std::string::npos);
    // The failure is told in the message box alone; the status panel stays empty.
    EXPECT_EQ(rig.Label("Panel2")->text(), "");

    // The author's page still fails silently.
    rig.Tabs()->setCurrentIndex(2);
    QTest::mouseClick(rig.Label("lblVersion"), Qt::LeftButton);
    EXPECT_EQ(rig.dialogs.messages.size(), 2u);
}

TEST(StartWindowOperations, ASecondPressDuringAnOperationStartsNothing) {
    WindowRig rig;
    auto& window = rig.Open();
    int nested = 0;
    // The hook runs while the folder chooser is up, that is in the middle of the "..." operation.
    // Clicks made here arrive as nested calls.
    rig.dialogs.onChooseFolder = [&] {
        ++nested;
        EXPECT_TRUE(window.OperationRunning());
        rig.Button("cmdBegin")->click();
        rig.Button("cmdBrowse")->click();
        rig.Button("cmdBrowseQuery")->click();
    };
    rig.Button("cmdBrowse")->click();
    // Had the inner "..." been accepted, the chooser would have opened again and run this hook a
    // second time.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(rig.dialogs.folderRequests.size(), 1u);
    EXPECT_TRUE(rig.dialogs.messages.empty());  // Begin's refusal did not run either
    EXPECT_FALSE(window.OperationRunning());

    // Once it ended, the buttons work again.
    rig.dialogs.onChooseFolder = nullptr;
    rig.Button("cmdBegin")->click();
    EXPECT_EQ(rig.dialogs.messages.size(), 1u);
}

// A working folder with the EDC listing, chosen through "...".
class WindowBatchRig : public sg::test::ListingFolderRig {
public:
    // first.txt tells the endings apart: Cancel and Stop delete it, closing the window leaves it.
    WindowBatchRig() { work.write("first.txt", "page"); }
    // Every browser call made after the window closed its browser.
    std::vector<std::string> CallsAfterClose() const {
        // If the browser was never closed, a marker text is returned. An empty list would look
        // like a pass to tests that expect no calls after the close.
        auto it = std::find(browser.calls.begin(), browser.calls.end(), "CloseWindow");
        if (it == browser.calls.end()) return {"<never closed>"};
        return {it + 1, browser.calls.end()};
    }
};

TEST(StartWindowOperations, ClosingTheWindowStopsARunningBatch) {
    WindowBatchRig rig;
    auto& window = rig.OpenAndChooseFolder();
    ASSERT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), rig.work.folder());
    // Drops whatever choosing the folder reported, so that later checks see the run's messages
    // alone.
    rig.dialogs.messages.clear();
    // Not the title the run waits for, so the batch keeps polling until something stops it.
    rig.browser.title = "loading";
    // The hook fires on a title read, which proves that the batch is polling. The close goes
    // through a timer and so happens when the batch next lets events run, not inside the read.
    rig.browser.onTitle = [&] {
        rig.browser.onTitle = nullptr;
        QTimer::singleShot(0, &window, [&] { window.close(); });  // the close box, during a poll
    };

    // This click returns only when the batch is over; the timer set above fires while it is still
    // running.
    rig.Button("cmdBegin")->click();

    // The title was read once and not again, so the close was noticed before the next poll.
    EXPECT_EQ(rig.browser.count("Title"), 1);
    EXPECT_EQ(rig.CallsAfterClose(), std::vector<std::string>{});
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.OperationRunning());
    EXPECT_TRUE(rig.dialogs.messages.empty());
    // No exit code, in contrast to Cancel during a batch.
    EXPECT_TRUE(rig.dialogs.endCodes.empty());
    EXPECT_TRUE(rig.work.exists("first.txt"));    // The run's report says the window ended it.
    EXPECT_NE(rig.work.read("scenegrab-report.json").find("\"ended_by\": \"interrupted\""), std::string::npos);
}

// Another run holds the working folder: Begin says so in a message box naming
// that process, and neither the browser nor a file of the folder is touched.
TEST(StartWindowOperations, BeginOnAFolderAnotherRunHoldsIsRefusedWithAMessage) {
    WindowBatchRig rig;
    auto& window = rig.OpenAndChooseFolder();
    ASSERT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), rig.work.folder());
    rig.dialogs.messages.clear();
    // Choosing the folder may already have used the browser, so the count is compared and not
    // expected to be 0.
    const std::size_t browserCalls = rig.browser.calls.size();
    {
        const sg::FolderLock otherRun(rig.work.folder());  // a lock of its own, as another process's
        ASSERT_TRUE(otherRun.Held());
        rig.Button("cmdBegin")->click();
        // Fatal, as the next line reads the first message.
        ASSERT_EQ(rig.dialogs.messages.size(), 1u);
        const std::string text = rig.dialogs.messages[0].text;
        EXPECT_NE(text.find("is in use by another run"), std::string::npos) << text;
        // The lock was taken by this test, so the process named in the message is the test's own.
        EXPECT_NE(text.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << text;
        EXPECT_EQ(rig.browser.calls.size(), browserCalls);
        EXPECT_FALSE(rig.work.exists("dest.txt"));
        // A refused run must not write a report, as the folder's report belongs to the run that
        // holds the lock.
        EXPECT_FALSE(rig.work.exists("scenegrab-report.json"));
        // The button did not stay at "Stop", so Begin can be pressed again once the other run has
        // ended.
        EXPECT_EQ(rig.Button("cmdBegin")->text(), "Begin");
        EXPECT_FALSE(window.OperationRunning());
    }
}

TEST(StartWindowOperations, ACheckBoxClickedDuringAPauseTakesEffectWithin100Ms) {
    WindowBatchRig rig;
    auto& window = rig.OpenAndChooseFolder();
    rig.dialogs.messages.clear();
    rig.browser.title = "loading";
    QCheckBox* show = rig.Check("chkShow");
    QElapsedTimer clock;
    constexpr qint64 kClickAt = 300;  // inside the 1500 ms pause after "URLs Collected: "
    // -1 stands for "not toggled yet"; the guard in the handler and the ASSERT after the run both
    // rely on it.
    qint64 tookEffect = -1;
    QString panel;
    bool previewShown = false;
    QObject::connect(show, &QCheckBox::toggled, &window, [&] {
        if (tookEffect >= 0) return;  // the close clears the box again
        tookEffect = clock.elapsed();
        // Copied at the moment of the toggle, because the panel's text shows which pause the click
        // fell into and changes afterwards.
        panel = rig.Label("Panel2")->text();
        previewShown = window.Preview().Window() && window.Preview().Window()->isVisible();
        // Posted through a timer so that the toggle is fully handled before the window closes.
        QTimer::singleShot(0, &window, [&] { window.close(); });  // ends the batch
    });
    QTimer::singleShot(kClickAt, &window, [&] { QTest::mouseClick(show, Qt::LeftButton); });

    clock.start();
    rig.Button("cmdBegin")->click();

    // Also catches a click that never arrived, for which the value is still -1.
    ASSERT_GE(tookEffect, kClickAt);
    // The pause is 1500 ms long. If it blocked events, a click at 300 ms would take effect about
    // 1200 ms late.
    EXPECT_LT(tookEffect - kClickAt, 100);
    EXPECT_TRUE(panel.startsWith("URLs Collected: ")) << panel.toStdString();
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(rig.browser.count("Navigate"), 0);  // the window closed before the browser was used
    EXPECT_FALSE(window.OperationRunning());
}

TEST(StartWindowOperations, CancelDuringABatchEndsTheProgram) {
    WindowBatchRig rig;
    auto& window = rig.OpenAndChooseFolder();
    rig.dialogs.messages.clear();
    rig.browser.title = "loading";
    // Esc is sent from a timer after the first title read, so it reaches the window while the
    // batch is pumping events.
    rig.browser.onTitle = [&] {
        rig.browser.onTitle = nullptr;
        QTimer::singleShot(0, &window, [&] { QTest::keyClick(rig.Edit("txtFrom"), Qt::Key_Escape); });
    };

    rig.Button("cmdBegin")->click();

    EXPECT_EQ(rig.dialogs.endCodes, std::vector<int>{0});
    // Cancel removes the page file even though it came in the middle of a run.
    EXPECT_FALSE(rig.work.exists("first.txt"));
    EXPECT_EQ(rig.CallsAfterClose(), std::vector<std::string>{});
    EXPECT_TRUE(rig.dialogs.messages.empty());    // The program ended only after the run had written its report.
    EXPECT_NE(rig.work.read("scenegrab-report.json").find("\"ended_by\": \"cancelled\""), std::string::npos);
}

TEST(StartWindowOperations, TheScenesWindowOpensDuringABatchAndTheBatchGoesOn) {
    WindowBatchRig rig;
    auto& window = rig.OpenAndChooseFolder();
    rig.dialogs.messages.clear();
    rig.browser.title = "loading";
    rig.browser.busy = true;  // the page is on its way: the run polls
    bool opened = false;
    bool stopped = false;
    // -1 until the first title read. Then it holds the count at the moment when opening the Scenes
    // window was requested.
    int titlesAtOpen = -1;
    // Three stages over successive title reads: ask for the Scenes window, wait for further reads,
    // then press Stop. Reads after that do nothing.
    rig.browser.onTitle = [&] {
        if (stopped) return;
        if (titlesAtOpen < 0) {
            titlesAtOpen = rig.browser.count("Title");
            QTimer::singleShot(0, &window, [&] {
                window.findChild<QAction*>("mnuScenes")->trigger();
                opened = window.Scenes() && window.Scenes()->isVisible();
            });
        } else if (opened && rig.browser.count("Title") >= titlesAtOpen + 2) {
            // Two more reads are the proof that the batch went on: if the window was requested at
            // read 1, Stop is pressed at read 3 at the earliest.
            stopped = true;
            QTimer::singleShot(0, &window, [&] { rig.Button("cmdBegin")->click(); });  // Stop
        }
    };

    rig.Button("cmdBegin")->click();

    EXPECT_TRUE(opened);
    // Opening the window during the batch must not bring up a refusal either.
    EXPECT_TRUE(rig.dialogs.messages.empty()) << rig.dialogs.texts().front();
    EXPECT_FALSE(window.BatchRunning());
    ASSERT_NE(window.Scenes(), nullptr);
    EXPECT_EQ(window.Scenes()->Folder(), rig.work.folder());
}

TEST(StartWindowStop, BeginReadsStopOnlyOnceTheRunHasItsFolder) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    QString duringTheBox;
    // Runs while the message box is up, the one moment at which a caption changed too early could
    // be seen.
    rig.dialogs.onMessage = [&] { duringTheBox = rig.Button("cmdBegin")->text(); };
    rig.Button("cmdBegin")->click();
    ASSERT_EQ(rig.dialogs.texts(), std::vector<std::string>{"You need to choose working directory first"});
    EXPECT_EQ(duringTheBox, "Begin");
    EXPECT_EQ(rig.Button("cmdBegin")->text(), "Begin");
}

// During a run "..." cannot act, and shows it; afterwards it can again.
TEST(StartWindowStop, TheFolderCannotBeChosenDuringARun) {
    WindowBatchRig rig;
    auto& window = rig.OpenAndChooseFolder();
    rig.dialogs.messages.clear();
    rig.browser.title = "loading";
    rig.browser.busy = true;
    // Both start with the opposite of what is expected, so the test fails if the hook never runs.
    bool browseEnabled = true, boxReadOnly = false;
    QString begin;
    bool pressed = false;
    rig.browser.onTitle = [&] {
        if (pressed) return;
        pressed = true;
        // Read during the run itself; after the click on Begin returns, the controls are back to
        // normal.
        browseEnabled = rig.Button("cmdBrowse")->isEnabled();
        boxReadOnly = rig.Edit("txtWorkFolder")->isReadOnly();
        begin = rig.Button("cmdBegin")->text();
        QTimer::singleShot(0, &window, [&] { rig.Button("cmdBegin")->click(); });  // Stop
    };
    rig.Button("cmdBegin")->click();
    EXPECT_EQ(begin, "Stop");
    EXPECT_FALSE(browseEnabled);
    EXPECT_TRUE(boxReadOnly);
    // The lock on the folder controls has to be lifted on the way out of a stopped run as well.
    EXPECT_TRUE(rig.Button("cmdBrowse")->isEnabled());
    EXPECT_FALSE(rig.Edit("txtWorkFolder")->isReadOnly());
}

// A new folder starts with nothing of the last run shown.
TEST(StartWindowFeedback, ANewFolderClearsTheLastRunsCountStatusAndItemNumber) {
    sg::test::ListingFolderRig rig;
    auto& window = rig.OpenAndChooseFolder();
    // The leftovers of a finished run are planted through the window's setters, so no batch has to
    // run first.
    window.SetCountCaption("2 of 30");
    window.SetStatusText(2, "File received");
    window.SetStatusText(3, "17");
    window.SetProgressText("16 of 30");
    // Taking the same folder again counts as a new choice and clears the display just the same.
    rig.dialogs.folderReplies.push_back(rig.work.path().string());
    rig.Button("cmdBrowse")->click();
    EXPECT_EQ(rig.Label("CountTxt")->text(), "0 of 3");  // the new folder's scene count
    // Choosing a folder may put a text of its own here, so the check is only that the old one is
    // gone.
    EXPECT_NE(rig.Label("Panel2")->text(), "File received");
    EXPECT_EQ(rig.Label("Panel3")->text(), "");
    EXPECT_FALSE(rig.Find<QProgressBar>("ProgressBar1")->isTextVisible());
}

TEST(StartWindowStop, BeginReadsStopDuringABatchAndStopEndsTheRunWithTheProgramOpen) {
    WindowBatchRig rig;
    auto& window = rig.OpenAndChooseFolder();
    rig.dialogs.messages.clear();
    rig.browser.title = "loading";
    QString during;
    // -1 cannot equal a real count, so the comparison after the run fails if Stop was never
    // pressed.
    int navigationsAtStop = -1;
    bool pressed = false;  // Stop is pressed once per run, after its first title read
    rig.browser.onTitle = [&] {
        if (pressed) return;
        pressed = true;
        QTimer::singleShot(0, &window, [&] {
            // The caption and the count are taken just before the press, while the run is still
            // under way.
            during = rig.Button("cmdBegin")->text();
            navigationsAtStop = rig.browser.count("Navigate");
            QTest::mouseClick(rig.Button("cmdBegin"), Qt::LeftButton);
        });
    };

    rig.Button("cmdBegin")->click();

    EXPECT_EQ(during, "Stop");
    EXPECT_EQ(rig.Button("cmdBegin")->text(), "Begin");
    EXPECT_EQ(rig.browser.count("Navigate"), navigationsAtStop);  // nothing more asked of the gateway
    EXPECT_TRUE(rig.fetcher.fetched.empty());
    // The rest of the text, with the item's number, is left open.
    EXPECT_TRUE(rig.Label("Panel2")->text().startsWith("Stopped at item ")) << rig.Label("Panel2")->text().toStdString();
    // Stop ends the run and nothing more: the window stays and no exit code is recorded.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(rig.dialogs.endCodes.empty());
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_FALSE(window.OperationRunning());
    EXPECT_FALSE(window.BatchRunning());
    // Stop clears away the page file, as Cancel does.
    EXPECT_FALSE(rig.work.exists("first.txt"));
    ASSERT_TRUE(rig.work.exists("scenegrab-report.json"));
    EXPECT_NE(rig.work.read("scenegrab-report.json").find("\"ended_by\": \"stopped\""), std::string::npos)
        << rig.work.read("scenegrab-report.json");

    // Begin starts a new run afterwards.
    pressed = false;
    // The fake keeps counting across runs, so the second run shows as an increase. Clearing
    // `pressed` has armed the hook again, and without its Stop this run would go on polling.
    const int before = rig.browser.count("Navigate");
    rig.Button("cmdBegin")->click();
    EXPECT_GT(rig.browser.count("Navigate"), before);
    EXPECT_EQ(rig.Button("cmdBegin")->text(), "Begin");
}

TEST(StartWindowStop, TheRunsClosingMessageFindsBeginReadingBeginAgain) {
    // `imagesThere` chooses the ending: with all pictures present the run completes, otherwise the
    // browser shows `pageTitle` and the run ends at the sign-in page.
    struct Case {
        const char* name;
        bool imagesThere;         // every image present: the run goes through at once
        const char* pageTitle;    // else the title the browser shows
        const char* messageStart;
    };
    const Case cases[] = {
        {"completed", true, "", "Все загружено, блин"},
        {"sign-in", false, "EOS Data Gateway: EOS Data Gateway Sign-in", "You need to sign-in to account first!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowBatchRig rig;
        if (c.imagesThere) {
            // One file for each of the three scenes in the listing, so nothing is left to fetch.
            // The second name has a five-digit date, as the leading zero is not written.
            for (const char* name : {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"}) {
                rig.work.write(name, "jpeg");
            }
        }
        // The reset page comes when asked for, then the item's page shows `pageTitle`.
        rig.browser.onTitle = [&] {
            // Whether anything was navigated to is tested first, because back() on an empty vector
            // is undefined.
            const bool reset = !rig.browser.navigated.empty() && rig.browser.navigated.back() == rig.hosts.resetPageUrl;
            rig.browser.title = reset ? "USGS Landsat Project - Landsat 7 Home page" : c.pageTitle;
        };
        auto& window = rig.OpenAndChooseFolder();
        // Starts the range at the first scene, so all three are looked at.
        rig.Edit("txtFrom")->setText("1");
        rig.dialogs.messages.clear();
        QString buttonAtMessage;
        // Starts as true, so the check below passes only if the hook ran and found the batch
        // finished.
        bool runningAtMessage = true;
        std::string reportAtMessage;
        rig.dialogs.onMessage = [&] {
            buttonAtMessage = rig.Button("cmdBegin")->text();
            runningAtMessage = window.BatchRunning();
            // Read while the message is still up: the report must be on disk before the user is
            // told how the run ended.
            if (rig.work.exists("scenegrab-report.json")) reportAtMessage = rig.work.read("scenegrab-report.json");
        };

        rig.Button("cmdBegin")->click();

        ASSERT_EQ(rig.dialogs.messages.size(), 1u);
        // rfind with position 0 can match at the very start only, so the result 0 means "begins
        // with".
        EXPECT_EQ(rig.dialogs.messages[0].text.rfind(c.messageStart, 0), 0u) << rig.dialogs.messages[0].text;
        if (!c.imagesThere) {
            // It names the gateway that asked and where its login is set.
            EXPECT_NE(rig.dialogs.messages[0].text.find("The EDC gateway asked to sign in. Set the EDC user name and "
                                                        "password in Properties > Set login and password"),
                      std::string::npos)
                << rig.dialogs.messages[0].text;
        }
        // The user may press Begin as soon as the box is gone, so the caption has to be back
        // before the box appears.
        EXPECT_EQ(buttonAtMessage, "Begin");
        EXPECT_FALSE(runningAtMessage);
        EXPECT_NE(reportAtMessage.find(std::string("\"ended_by\": \"") + (c.imagesThere ? "completed" : "sign-in")),
                  std::string::npos)
            << reportAtMessage;
        EXPECT_FALSE(window.OperationRunning());
    }
}

TEST(StartWindowFeedback, AWaitShowsInPanel2AndTheWarningTooltipAndTheBarCarriesItsText) {
    WindowRig rig;
    auto& window = rig.Open();
    window.show();
    window.SetWarningVisible(true);
    window.ShowWait("Gateway busy — asking again in 12 s", 12);
    // The text contains a dash outside ASCII, so both sides must agree on UTF-8; a Latin-1
    // conversion would garble it.
    EXPECT_EQ(rig.Label("Panel2")->text(), QString::fromUtf8("Gateway busy — asking again in 12 s"));
    EXPECT_EQ(rig.Label("lblWarning")->toolTip(), QString::fromUtf8("Gateway busy — asking again in 12 s"));
    // The panel repeats its text as a tooltip, so a text too long for the panel can still be read.
    EXPECT_EQ(rig.Label("Panel2")->toolTip(), rig.Label("Panel2")->text());

    auto* bar = rig.Find<QProgressBar>("ProgressBar1");
    ASSERT_NE(bar, nullptr);
    // Taken before the text is set, to show that the text is drawn in the bar without moving or
    // resizing it.
    const QRect place = bar->geometry();
    window.SetProgressRange(0, 10);
    window.SetProgressValue(3);
    // The text is free wording and need not be a percentage; text() must return it unchanged and
    // not a figure worked out from 3 of 10.
    window.SetProgressText("3 of 10 — about 1 min left");
    EXPECT_TRUE(bar->isTextVisible());
    EXPECT_EQ(bar->text(), QString::fromUtf8("3 of 10 — about 1 min left"));
    EXPECT_EQ(bar->geometry(), place);
}

} // namespace
