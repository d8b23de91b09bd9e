// Scenegrab: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <iostream>

#include "net/CurlFetcher.h"
#include "net/CurlTransfers.h"
#include "state/ConfigFolder.h"
#include "state/HostsConfig.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "qtshared/ProgramIcon.h"
#include "ui/dialogs/ProgramStarter.h"
#include "ui/main/QtEventLoop.h"
#include "qtshared/QtSettingsBackend.h"
#include "ui/dialogs/QtWindowDialogs.h"
#include "ui/main/StartWindow.h"
#include "qtshared/TextCatalogue.h"
#include "ui/main/TerminationSignals.h"
#include "webengine/WebEngineBrowser.h"
#include "webengine/WebEngineSetup.h"
#include "version.h"

namespace {

constexpr const char* kHelp =
    "Usage: scenegrab [FOLDER] [Qt options]\n"
    "\n"
    "Downloads the browse images of a saved EOS Data Gateway listing.\n"
    "\n"
    "  FOLDER     open the program with FOLDER as the working folder, chosen as the\n"
    "             \"...\" button would choose it (the same reading of the listing,\n"
    "             the same messages, and the folder kept in the settings)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "  --verbose  let the embedded browser engine's own messages through to\n"
    "             standard error\n"
    "\n"
    "Without FOLDER the program starts as from its desktop entry: choose the folder\n"
    "with \"...\". scenegrab-batch(1) runs the same batch without a window.\n";

// What the command line asks of the program: its window, with the folder
// named (empty: none), or only its usage text or its version.
struct WindowArguments {
    enum class Answer { Window, Help, Version };
    Answer answer = Answer::Window;
    QString folder;
    bool verbose = false;  // the web engine's own messages on standard error too
};

// Read by QCommandLineParser. A word of one dash is one option, as Qt's own
// (-platform, -style, ...) are, never a row of one-letter options; the options
// the program does not know are left to Qt. Of --help and --version, the first
// given answers; the first other word is the folder.
WindowArguments ReadWindowArguments(const QStringList& words) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(QCommandLineOption(QStringLiteral("version")));
    parser.addOption(QCommandLineOption(QStringLiteral("verbose")));
    parser.parse(words);  // an unknown option is no fault here
    WindowArguments asked;
    for (const QString& name : parser.optionNames()) {
        if (name == QLatin1String("verbose")) {
            asked.verbose = true;
            continue;
        }
        if (asked.answer != WindowArguments::Answer::Window) continue;
        asked.answer = name == QLatin1String("version") ? WindowArguments::Answer::Version : WindowArguments::Answer::Help;
    }
    if (const QStringList folders = parser.positionalArguments(); !folders.isEmpty()) asked.folder = folders.front();
    return asked;
}

// The program from its first window to its last; `signalNumber` tells the
// SIGINT or SIGTERM that ended it (0: none).
int RunProgram(int argc, char* argv[], int& signalNumber) {
    sg::webengine::PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Scenegrab");
    QApplication::setApplicationVersion(QString::fromLatin1(sg::kVersionText));
    QApplication::setWindowIcon(sg::qtshared::ProgramIcon());
    QGuiApplication::setDesktopFileName("scenegrab");
    // The texts in the user's language, where there is a catalogue for it.
    sg::qtshared::TextCatalogue catalogue(QLocale::system());
    QCoreApplication::installTranslator(catalogue.Translator());

    const sg::HostsConfig hosts = sg::LoadHostsConfig(sg::HostsFile());
    sg::qtshared::QtSettingsBackend backend(sg::SettingsFile());
    sg::PasswordSeal seal(sg::KeyFile());
    sg::SettingsStore settings(backend, seal);
    sg::net::CurlFetcher fetcher;
    sg::ui::QtEventLoop loop;
    sg::webengine::WebEngineBrowser browser;
    sg::ui::QtProgramStarter starter;
    sg::ui::QtWindowDialogs dialogs;

    sg::ui::StartWindow window({settings, hosts, fetcher, loop, browser, starter, dialogs, [&fetcher](int jobs) {
                                    return std::make_unique<sg::net::CurlTransfers>(fetcher.Options(), fetcher.Cookies(),
                                                                                    jobs);
                                }});
    // A signal closes the windows (a batch writes its report as it stops);
    // the program then ends even if a window would not close.
    sg::ui::TerminationSignals terminations;
    QObject::connect(&terminations, &sg::ui::TerminationSignals::arrived, &app, [] { QCoreApplication::exit(1); });
    window.show();
    // A folder named on the command line is taken in once the window is up,
    // so that its messages have their window.
    // The Qt options are gone from the arguments by now.
    if (const QString named = ReadWindowArguments(QCoreApplication::arguments()).folder; !named.isEmpty()) {
        // As the folder chooser gives it: an absolute path.
        const std::string folder = QFile::encodeName(QFileInfo(named).absoluteFilePath()).toStdString();
        QTimer::singleShot(0, &window, [&window, folder] { window.OpenWorkFolder(folder); });
    }
    const int code = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // windows closed last
    signalNumber = terminations.Received();
    return code;
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before anything starts, so it needs no display.
    QStringList words;
    for (int i = 0; i < argc; ++i) words.append(QString::fromLocal8Bit(argv[i]));
    const WindowArguments asked = ReadWindowArguments(words);
    switch (asked.answer) {
    case WindowArguments::Answer::Version:
        std::cout << "scenegrab " << sg::kVersionText << "\n";
        return 0;
    case WindowArguments::Answer::Help:
        std::cout << kHelp;
        return 0;
    case WindowArguments::Answer::Window:
        break;
    }
    // Standard error carries nothing of the web engine's setting up unless asked to.
    if (!asked.verbose) sg::webengine::QuietWebEngine();
    int signalNumber = 0;
    const int code = RunProgram(argc, argv, signalNumber);
    sg::ui::EndBySignal(signalNumber);
    return code;
}
