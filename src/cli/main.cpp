// scenegrab-batch: the working procedures of Scenegrab with a console in place
// of the main window.
#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/BatchMode.h"
#include "cli/CliArguments.h"
#include "cli/ContactSheetMode.h"
#include "cli/ExitCodes.h"
#include "cli/ExportCsvMode.h"
#include "cli/ListMode.h"
#include "cli/MapMode.h"
#include "cli/TimelineMode.h"
#include "cli/LoginMode.h"
#include "cli/MarkMode.h"
#include "cli/StacFolderModes.h"
#include "cli/StacSearchMode.h"
#include "cli/TerminalText.h"
#include "state/RunEnding.h"
#include "state/StepError.h"
#include "version.h"

namespace {

int RunChosenMode(const sg::cli::CliArguments& args, int argc, char** argv) {
    using sg::cli::Mode;
    switch (args.mode) {
    case Mode::Help:
        std::cout << sg::cli::UsageText();
        return sg::cli::kExitDone;
    case Mode::Version:
        std::cout << "scenegrab-batch " << sg::kVersionText << "\n";
        return sg::cli::kExitDone;
    case Mode::List: {
        QCoreApplication app(argc, argv);
        return sg::cli::RunListMode(args, std::cout, std::cerr);
    }
    case Mode::Login: {
        QCoreApplication app(argc, argv);
        return sg::cli::RunLoginMode(args, std::cin, std::cerr);
    }
    case Mode::Mark:
        return sg::cli::RunMarkMode(args, std::cout, std::cerr);
    case Mode::ExportCsv:
        return sg::cli::RunExportCsvMode(args, std::cerr);
    case Mode::StacSearch:
        return sg::cli::RunStacSearchMode(args, std::cout, std::cerr);
    case Mode::StacCollections:
        return sg::cli::RunStacCollectionsMode(args, std::cout, std::cerr);
    case Mode::ContactSheet: {
        // Fonts and painting only: no window system is needed, nor used.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return sg::cli::RunContactSheetMode(args, std::cout, std::cerr);
    }
    case Mode::Timeline: {
        // Qt Charts draws with Qt Widgets, which need a QApplication; still
        // no window system is needed, nor used.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return sg::cli::RunTimelineMode(args, std::cout, std::cerr);
    }
    case Mode::Map: {
        // Fonts and painting only: no window system is needed, nor used.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return sg::cli::RunMapMode(args, std::cout, std::cerr);
    }
    case Mode::Batch:  // the browser engine, when one starts, brings its own application object
        return sg::cli::RunBatchMode(args, argc, argv, std::cout, std::cerr);
    }
    return sg::cli::kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const sg::cli::ParseResult parsed = sg::cli::ParseArguments(words);
    if (!parsed.arguments) {
        std::cerr << "scenegrab-batch: " << sg::cli::TerminalText(parsed.error) << "\n";
        if (parsed.showUsage) std::cerr << sg::cli::UsageText();
        return sg::cli::kExitUsage;
    }
    try {
        return RunChosenMode(*parsed.arguments, argc, argv);
    } catch (const sg::StepError& e) {
        std::cerr << "scenegrab-batch: " << sg::cli::TerminalText(e.what()) << "\n";
    } catch (const sg::RunEnded& end) {
        if (end.exitCode) return *end.exitCode;
        std::cerr << "scenegrab-batch: stopped\n";
    } catch (const std::exception& e) {
        std::cerr << "scenegrab-batch: " << sg::cli::TerminalText(e.what()) << "\n";
    }
    return sg::cli::kExitFailed;
}
