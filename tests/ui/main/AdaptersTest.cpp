// The Qt adapters of the logic's interfaces: settings in an INI file, the event
// pump, Qt WebEngine's start-up settings, the unreachable-server test and the
// preview window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <vector>

#include "state/StepError.h"
#include "support/RunEndedBy.h"
#include "support/TempDir.h"
#include "ui/preview/ImagePreviewHost.h"
#include "ui/preview/ImagePreviewWindow.h"
#include "ui/main/QtEventLoop.h"
#include "qtshared/QtSettingsBackend.h"
#include "ui/dialogs/QtWindowDialogs.h"
#include "ui/scenes/SceneDialogs.h"
#include "webengine/UnreachableServer.h"
#include "webengine/WebEngineSetup.h"

namespace {

using sgtest::TempDir;

TEST(QtSettingsBackend, KeepsTextsBySectionAndKeyInAnIniFileUnderAPrivateFolder) {
    TempDir home;
    // The folder in between is not created here: the backend has to make it, and its permissions
    // are checked below.
    const std::filesystem::path ini = home.path() / "Scenegrab" / "Scenegrab.conf";
    sg::qtshared::QtSettingsBackend backend(ini);
    // Reading before the file exists gives an empty text, not a failure.
    EXPECT_EQ(backend.Get("Directories", "Workfolder"), "");

    // The value holds a comma, a space and Cyrillic letters. A bare comma separates list entries
    // in Qt's INI format, so the text must be stored in a way that brings it back as one string.
    backend.Set("Directories", "Workfolder", "/data/Сцены, 2000/");
    backend.Set("User Properties", "Username-EDC", "scene user");
    // The equals sign also divides key from value in an INI line, and here it ends the value,
    // while the key itself contains a space. Both must survive the round trip.
    backend.Set("User Properties", "User password-EDC", "sealed:AbC+/=");
    ASSERT_TRUE(std::filesystem::exists(ini));
    struct stat st{};
    ASSERT_EQ(::stat(ini.parent_path().c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: the owner may do everything,
    // group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A new backend reads what the first one wrote.
    sg::qtshared::QtSettingsBackend again(ini);
    EXPECT_EQ(again.Get("Directories", "Workfolder"), "/data/Сцены, 2000/");
    EXPECT_EQ(again.Get("User Properties", "Username-EDC"), "scene user");
    EXPECT_EQ(again.Get("User Properties", "User password-EDC"), "sealed:AbC+/=");
    // A key that was never set reads the same as one set to an empty text, so callers cannot tell
    // the two apart through Get.
    EXPECT_EQ(again.Get("User Properties", "Username-DLR"), "");
    again.Set("Directories", "Workfolder", "");
    // The first backend sees what the second one wrote, so neither may go on answering from an old
    // copy of its own. The next line shows that the other keys are left alone by that write.
    EXPECT_EQ(backend.Get("Directories", "Workfolder"), "");
    EXPECT_EQ(backend.Get("User Properties", "Username-EDC"), "scene user");
}

TEST(QtSettingsBackend, AFileThatCannotBeWrittenFails) {
    TempDir home;
    // A folder with the file's name blocks writing even for root, whom mere permission bits would
    // not stop.
    std::filesystem::create_directories(home.path() / "Scenegrab.conf");  // a folder in its place
    sg::qtshared::QtSettingsBackend backend(home.path() / "Scenegrab.conf");
    // The failure has to come out of Set itself, so the caller learns at once that the value was
    // not kept.
    EXPECT_THROW(backend.Set("Directories", "Workfolder", "/x/"), sg::StepError);
}

TEST(QtEventLoop, PumpRunsPendingEventsAndThrowsOnceAStopWasRequested) {
    sg::ui::QtEventLoop loop;
    int ran = 0;
    // A zero timer is due as soon as events are next processed, so it shows whether Pump really
    // ran them.
    QTimer::singleShot(0, [&] { ++ran; });
    loop.Pump();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(loop.Stop().Requested());

    QTimer::singleShot(0, [&] { ++ran; });
    loop.Stop().Request(sg::RunEnding::Interrupted);
    // Pump handles the waiting events first and looks at the stop afterwards; EndingThrownBy gives
    // the ending carried by what was thrown.
    EXPECT_EQ(sgtest::EndingThrownBy([&] { loop.Pump(); }), sg::RunEnding::Interrupted);
    EXPECT_EQ(ran, 2);  // the pending events still ran
    // The stop is not used up by the first throw: with nothing left to run, the next Pump throws
    // the same ending.
    EXPECT_EQ(sgtest::EndingThrownBy([&] { loop.Pump(); }), sg::RunEnding::Interrupted);
}

TEST(QtEventLoop, PauseLastsItsTimeWhileEventsRunAndTheClockGivesWholeSeconds) {
    sg::ui::QtEventLoop loop;
    QElapsedTimer timer;
    std::vector<qint64> ran;  // when each event ran, from the start of the pause
    // The timers are set before the clock starts, but they can fire only once Pause processes
    // events, so the clock is running whenever one of them reads it.
    for (int at : {0, 40, 90}) QTimer::singleShot(at, [&] { ran.push_back(timer.elapsed()); });
    timer.start();
    loop.Pause(120);
    const qint64 lasted = timer.elapsed();
    EXPECT_GE(lasted, 120);
    // The 60 ms on top allow for a busy machine; the lower bound has no slack, because a pause
    // must not end early.
    EXPECT_LT(lasted, 120 + 60);
    ASSERT_EQ(ran.size(), 3u);  // each ran during the pause, near its own time
    // These limits show that events run when due. If Pause slept first and handled them at the
    // end, the first entry would be near 120 instead of under 30.
    EXPECT_LT(ran[0], 30);
    EXPECT_GE(ran[1], 40);
    EXPECT_LT(ran[1], 90);
    EXPECT_GE(ran[2], 90);
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // The second may change between the two readings, so a difference of one is allowed.
    EXPECT_LE(std::llabs(loop.NowSeconds() - now), 1);
}

TEST(QtEventLoop, AStopRequestedDuringAPauseEndsItAtOnce) {
    sg::ui::QtEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    QTimer::singleShot(30, [&] { loop.Stop().Request(sg::RunEnding::Interrupted); });  // the main window closes
    EXPECT_EQ(sgtest::EndingThrownBy([&] { loop.Pause(2000); }), sg::RunEnding::Interrupted);
    // The stop comes after about 30 ms, so ending well under the 2000 ms asked for proves that the
    // rest of the pause was given up.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(sgtest::EndingThrownBy([&] { loop.Pause(10); }), sg::RunEnding::Interrupted);  // and every later pause
}

TEST(QtEventLoop, AwaitEventsSleepsUntilTheNextEventOrTheNextSecond) {
    sg::ui::QtEventLoop loop;
    // An event ends the sleep when it comes.
    bool fired = false;
    QTimer::singleShot(150, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    // The limit on calls keeps the test from running forever if the event never comes.
    while (!fired && calls < 100) {
        loop.AwaitEvents();
        ++calls;
    }
    EXPECT_TRUE(fired);
    EXPECT_LT(calls, 10);  // a few sleeps (one second may tick over meanwhile), not a spin
    // Ten milliseconds below the timer's 150, to allow for rounding in the timer and the clock.
    EXPECT_GE(clock.elapsed(), 140);

    // Without events each sleep ends just after the second ticks over, which
    // the clock then reads: two seconds are a handful of calls.
    calls = 0;
    // This reading can fall anywhere within a second, so the second tick from here is between one
    // and two seconds away: starting at .9 takes about 1.1 s, starting at .0 about 2 s. The time
    // limits at the end follow from that.
    const std::int64_t start = loop.NowSeconds();
    clock.restart();
    while (loop.NowSeconds() < start + 2 && calls < 1000) {
        loop.AwaitEvents();
        ++calls;
    }
    // An exact match, not just "at least": a sleep that ran past a whole second would overshoot.
    EXPECT_EQ(loop.NowSeconds(), start + 2);
    EXPECT_LT(calls, 20);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 2100);
}

TEST(QtWindowDialogs, ANoticeReturnsAtOnceWithItsBoxOpenInFrontOfItsWindow) {
    QWidget owner;
    owner.show();
    sg::ui::QtWindowDialogs dialogs;
    dialogs.Notice(&owner, "The folder is in use.", sg::MsgIcon::Warning);
    // The box is a child of the window it belongs to, which is how it can be found here.
    auto* box = owner.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "The folder is in use.");
    // Window modal blocks only the owner's window, so other windows stay usable while the notice
    // is open.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    box->accept();
    // The closed box is removed by a deferred delete, which waits for an event loop. None runs in
    // this test, so those events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owner.findChild<QMessageBox*>(), nullptr);  // gone once closed
}

TEST(QtSceneDialogs, TheSaveDialogReturnsAtOnceAndGivesTheFileOnceChosen) {
    sgtest::TempDir dir;
    QWidget owner;
    owner.show();
    sg::ui::QtWindowDialogs messages;
    sg::ui::QtSceneDialogs dialogs(messages);
    std::vector<std::string> chosen;
    // No file of this name is created in the folder, so accepting it brings up no question about
    // overwriting.
    const std::string start = (dir.path() / "scenes.csv").string();
    dialogs.ChooseSaveFile(&owner, "Export all scenes", start, "CSV files (*.csv)",
                           [&](const std::string& path) { chosen.push_back(path); });
    auto* dialog = owner.findChild<QFileDialog*>("dlgSaveFile");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // The call has returned but nobody has chosen yet, so the callback must not have run.
    EXPECT_TRUE(chosen.empty());

    dialog->selectFile(QString::fromStdString(start));
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();  // Save pressed
    EXPECT_EQ(chosen, std::vector<std::string>{start});

    // Cancelled, it gives nothing.
    dialogs.ChooseSaveFile(&owner, "Export all scenes", start, "CSV files (*.csv)",
                           [&](const std::string& path) { chosen.push_back(path); });
    // Clears away the first dialog if it is waiting for deletion. The list below is then read from
    // its end, where the newest child stands, so the dialog rejected is the second one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto dialogsOpen = owner.findChildren<QFileDialog*>("dlgSaveFile");
    ASSERT_FALSE(dialogsOpen.isEmpty());
    dialogsOpen.back()->reject();
    // The one entry is from the accepted dialog; cancelling does not call back with an empty path.
    EXPECT_EQ(chosen.size(), 1u);
}

TEST(QtWindowDialogs, TheChoosersForUseDuringARunReturnAtOnceAndGiveTheChoiceLater) {
    sgtest::TempDir dir;
    // The file must exist, because a dialog for opening a file does not accept a name it cannot
    // find.
    dir.write("bay.query", "x");
    QWidget owner;
    owner.show();
    sg::ui::QtWindowDialogs dialogs;
    std::vector<std::string> folders, files;
    dialogs.ChooseFolderThen(&owner, "Choose working folder", dir.path().string(),
                             [&](const std::string& folder) { folders.push_back(folder); });
    dialogs.ChooseOpenFileThen(&owner, "Query file (*.query)", [&](const sg::ChosenFile& file) { files.push_back(file.title); });
    const auto open = owner.findChildren<QFileDialog*>();
    // Children are listed in the order they were added, so index 0 is the folder chooser and index
    // 1 the file chooser. The lines below depend on this.
    ASSERT_EQ(open.size(), 2);
    for (QFileDialog* dialog : open) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    }
    // Both dialogs are open side by side, and neither has reported anything yet.
    EXPECT_TRUE(folders.empty() && files.empty());
    open[1]->selectFile(QString::fromStdString((dir.path() / "bay.query").string()));
    static_cast<QDialog*>(open[1])->accept();
    // The title is the file's name without its folder.
    EXPECT_EQ(files, std::vector<std::string>{"bay.query"});
    open[0]->reject();
    EXPECT_TRUE(folders.empty());
}

TEST(PrepareWebEngine, AddsEachQuietFlagOnceAndTurnsTheSandboxOffOnlyForRoot) {
    // The environment belongs to the whole process, so the old values are kept and put back at the
    // end for the tests that follow.
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray savedSandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --lang=en");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    sg::webengine::PrepareWebEngine();
    // The second call must find its own flags already there and add nothing.
    sg::webengine::PrepareWebEngine();
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    for (const char* flag : {"--disable-background-networking", "--disable-component-update", "--disable-sync",
                             "--no-first-run", "--disable-gpu", "--lang=en"})
        EXPECT_EQ(flags.count(flag), 1) << flag;
    // Two flags were there before and four are added, which makes six. Doubled spaces would show
    // up here as empty entries.
    EXPECT_EQ(flags.size(), 6);
    // Chromium refuses to run as root with its sandbox on, so it is turned off for that user
    // alone. Which branch is tested depends on who runs the tests.
    if (::geteuid() == 0)
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", savedSandbox);
}

// Where Record puts the messages. Qt takes a plain function as its handler, which cannot capture a
// local vector, so the vector is reached through this pointer.
std::vector<std::pair<QtMsgType, QString>>* g_shown = nullptr;

void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Null means that no test is collecting, and the message is dropped.
    if (g_shown) g_shown->push_back({type, message});
}

TEST(QuietWebEngine, DropsRoutineMessagesKeepsCriticalOnesAndQuietsTheEngineProcesses) {
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    std::vector<std::pair<QtMsgType, QString>> shown;
    g_shown = &shown;
    // Record has to be installed before QuietWebEngine is called, because the critical message
    // below reaches it through the filter put in front of it.
    qInstallMessageHandler(Record);
    sg::webengine::QuietWebEngine();
    // A second call must neither pass a message on twice nor add the flag twice; the counts below
    // would show both.
    sg::webengine::QuietWebEngine();
    qInfo("Sandboxing disabled by user.");
    qWarning("No suitable graphics backend found");
    qDebug("debug");
    qCritical("the program cannot go on");
    // Qt's default handler comes back before the pointer is cleared, so later messages no longer
    // go through the filter or Record.
    qInstallMessageHandler(nullptr);
    g_shown = nullptr;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, QtCriticalMsg);
    EXPECT_EQ(shown[0].second, "the program cannot go on");
    // The flag already present stays first, and the new one is added once after a space.
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu --log-level=3");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
}

TEST(ServerUnreachable, OnlyLoadsThatNeverReachedTheServer) {
    using D = QWebEngineLoadingInfo;
    // One load result and whether it means that the server was never reached.
    struct Case {
        D::ErrorDomain domain;
        int code;
        bool unreachable;
    };
    // Neither the code nor the domain is enough alone. Within the internal domain, -7 and -137
    // count as unreachable while -3 does not. An HTTP status such as 500 or a certificate error
    // means that a server did answer, however badly.
    const Case cases[] = {
        {D::ConnectionErrorDomain, -102, true},   // refused
        {D::ConnectionErrorDomain, -109, true},   // address unreachable
        {D::ConnectionErrorDomain, -118, true},   // connection timed out
        {D::ConnectionErrorDomain, -105, true},   // name not resolved
        {D::DnsErrorDomain, -806, true},
        {D::InternalErrorDomain, -7, true},       // timed out
        {D::InternalErrorDomain, -137, true},     // name resolution failed
        {D::InternalErrorDomain, -3, false},      // aborted: a new navigation or Stop
        {D::HttpStatusCodeDomain, 404, false},
        {D::HttpStatusCodeDomain, 500, false},
        {D::HttpStatusCodeDomain, 401, false},
        {D::HttpErrorDomain, -375, false},
        {D::CertificateErrorDomain, -202, false},
        {D::NoErrorDomain, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sg::webengine::ServerUnreachable(c.domain, c.code), c.unreachable) << c.domain << " " << c.code;
}

TEST(ImagePreviewHost, StretchesThePictureAndKeepsItWhenAFileCannotBeDecoded) {
    TempDir folder;
    // The picture's shape is far from that of the 393 by 337 box, so the test can tell stretching
    // by the label from a resized copy.
    QImage wide(60, 10, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(QString::fromStdString(folder.file("150100_102233.jpg")), "JPG"));
    // The first two bytes are how a JPEG file begins, but no picture data follows, so the file can
    // be opened and still not decoded.
    folder.write("damaged.jpg", "\xFF\xD8 not really a picture");

    sg::ui::ImagePreviewHost host;
    host.SetPreviewPicture(folder.file("150100_102233.jpg"));
    sg::ui::ImagePreviewWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());  // created hidden by the picture
    QLabel* box = window->findChild<QLabel*>("imgPreview");
    ASSERT_EQ(box, window->ImageBox());
    EXPECT_EQ(box->geometry(), QRect(0, 0, 393, 337));
    EXPECT_TRUE(box->hasScaledContents());
    // The pixmap keeps its own 60 by 10 size; filling the box is left to the label's scaled
    // contents.
    EXPECT_EQ(box->pixmap().size(), QSize(60, 10));

    for (const char* name : {"damaged.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        try {
            host.SetPreviewPicture(folder.file(name));
            // Reached only if the call above did not throw. It records the failure and lets the
            // loop go on to the next file.
            ADD_FAILURE() << "no failure";
        } catch (const sg::StepError& e) {
            // The message must name the file, so the user can tell which picture failed.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        // The earlier picture is still there, so a file must be decoded before the shown one is
        // replaced.
        EXPECT_EQ(box->pixmap().size(), QSize(60, 10));
    }

    host.ShowPreview();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Image Preview");
    EXPECT_EQ(window->size(), QSize(395, 343));
    // Equal limits make the size fixed.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->pos(), QPoint(508, 251));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    host.HidePreview();
    EXPECT_FALSE(window->isVisible());
    // Hiding keeps the window instead of deleting it, so the pointer taken earlier still refers to
    // the one the host uses.
    EXPECT_EQ(host.Window(), window);
}

} // namespace
