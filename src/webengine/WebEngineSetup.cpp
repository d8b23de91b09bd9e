#include "webengine/WebEngineSetup.h"

#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cstdio>

namespace sg::webengine {

namespace {

void AddChromiumFlag(const char* flag) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.simplified().split(' ').contains(QByteArray(flag))) return;
    if (!flags.isEmpty() && !flags.endsWith(' ')) flags += ' ';
    flags += flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

QtMessageHandler g_shownBy = nullptr;  // the handler before the quiet one

void DropRoutineMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (g_shownBy) {
        g_shownBy(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    }
}

} // namespace

void PrepareWebEngine() {
    // Chromium refuses to start as root with its sandbox on; every other user keeps it.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The engine must not reach out to the network on its own: only the pages
    // the program navigates to are loaded.
    static const char* const kFlags[] = {
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--no-first-run", "--disable-gpu",
    };
    for (const char* flag : kFlags) AddChromiumFlag(flag);
}

void QuietWebEngine() {
    AddChromiumFlag("--log-level=3");
    const QtMessageHandler previous = qInstallMessageHandler(DropRoutineMessages);
    if (previous != DropRoutineMessages) g_shownBy = previous;
}

} // namespace sg::webengine
