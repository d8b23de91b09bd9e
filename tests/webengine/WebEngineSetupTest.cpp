// Qt WebEngine's start-up settings, its quieted messages and which failed
// loads never reached the server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QWebEngineLoadingInfo>
#include <utility>
#include <vector>

#include "webengine/UnreachableServer.h"
#include "webengine/WebEngineSetup.h"

namespace {

// Preparing twice stands for repeated start-up: the second call must add nothing. The two flags
// set beforehand show that the user's own flags survive.
TEST(PrepareWebEngine, AddsEachQuietFlagOnceAndTurnsTheSandboxOffOnlyForRoot) {
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray savedSandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --lang=en");
    // Cleared first, so that whatever is found afterwards was put there by PrepareWebEngine and
    // not by the surrounding environment.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    sg::webengine::PrepareWebEngine();
    sg::webengine::PrepareWebEngine();
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    for (const char* flag : {"--disable-background-networking", "--disable-component-update", "--disable-sync",
                             "--no-first-run", "--disable-gpu", "--lang=en"})
        EXPECT_EQ(flags.count(flag), 1) << flag;
    // Two flags given plus four added make six. A stray extra space would also fail here, because
    // split turns it into an empty entry.
    EXPECT_EQ(flags.size(), 6);
    // Which branch is checked depends on the user running the test, so one run covers only one of
    // them.
    if (::geteuid() == 0)
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", savedSandbox);
}

// A Qt message handler is a plain function and can capture nothing, so it reaches the test's list
// through this pointer. Null means messages are dropped.
std::vector<std::pair<QtMsgType, QString>>* g_shown = nullptr;

void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (g_shown) g_shown->push_back({type, message});
}

TEST(QuietWebEngine, DropsRoutineMessagesKeepsCriticalOnesAndQuietsTheEngineProcesses) {
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    std::vector<std::pair<QtMsgType, QString>> shown;
    g_shown = &shown;
    // Installed before QuietWebEngine, so that Record receives whatever messages the quieting
    // still lets through.
    qInstallMessageHandler(Record);
    sg::webengine::QuietWebEngine();
    // The second call must change nothing: the critical message still arrives once and the log
    // flag is still added once.
    sg::webengine::QuietWebEngine();
    qInfo("Sandboxing disabled by user.");
    qWarning("No suitable graphics backend found");
    qDebug("debug");
    qCritical("the program cannot go on");
    // Null brings back Qt's default handler. This comes before the list goes out of scope, so no
    // later message is written to a dead vector.
    qInstallMessageHandler(nullptr);
    g_shown = nullptr;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, QtCriticalMsg);
    EXPECT_EQ(shown[0].second, "the program cannot go on");
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu --log-level=3");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
}

// Neither domain nor failure alone settles the answer: within InternalErrorDomain, -7 counts as
// unreachable and -3 does not. An HTTP status such as 404 proves that a server answered, so it
// must give false.
TEST(ServerUnreachable, OnlyLoadsThatNeverReachedTheServer) {
    using D = QWebEngineLoadingInfo;
    struct Case {
        D::ErrorDomain domain;
        int code;
        bool unreachable;
    };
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
    // A mismatch does not end the loop, and the printed domain and code tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(sg::webengine::ServerUnreachable(c.domain, c.code), c.unreachable) << c.domain << " " << c.code;
}

} // namespace
