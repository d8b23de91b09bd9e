#include "ui/WebEngineSetup.h"

#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace sg::ui {

void PrepareWebEngine() {
    // Chromium refuses to start as root with its sandbox on; every other user keeps it.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The engine must not reach out to the network on its own: only the pages
    // the program navigates to are loaded.
    static const char* const kFlags[] = {
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--no-first-run", "--disable-gpu",
    };
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QList<QByteArray> present = flags.simplified().split(' ');
    for (const char* flag : kFlags) {
        if (present.contains(QByteArray(flag))) continue;
        if (!flags.isEmpty() && !flags.endsWith(' ')) flags += ' ';
        flags += flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace sg::ui
