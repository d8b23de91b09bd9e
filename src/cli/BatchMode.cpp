#include "cli/BatchMode.h"

#include <QApplication>
#include <QLoggingCategory>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/ConsolePreview.h"
#include "cli/ConsoleSession.h"
#include "cli/ExitCodes.h"
#include "download/BatchContext.h"
#include "download/BatchDriver.h"
#include "download/BatchTexts.h"
#include "net/CurlFetcher.h"
#include "state/StepError.h"
#include "ui/QtEventLoop.h"
#include "ui/WebEngineBrowser.h"
#include "ui/WebEngineSetup.h"

namespace sg::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
std::atomic<sg::CurlFetcher*> g_fetcher{nullptr};

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
    // A transfer in progress ends at once (an atomic flag of the fetcher).
    if (sg::CurlFetcher* fetcher = g_fetcher.load()) fetcher->CancelTransfer();
}

// The event pump of the run, which a SIGINT or SIGTERM stops as Cancel does.
class ConsoleEventLoop : public sg::ui::QtEventLoop {
public:
    void Pump() override {
        if (g_interrupted) RequestStop();
        sg::ui::QtEventLoop::Pump();
    }
};

class InterruptHandlers {
public:
    explicit InterruptHandlers(sg::CurlFetcher& fetcher) {
        g_fetcher.store(&fetcher);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &savedInt_);
        sigaction(SIGTERM, &action, &savedTerm_);
    }
    ~InterruptHandlers() {
        sigaction(SIGINT, &savedInt_, nullptr);
        sigaction(SIGTERM, &savedTerm_, nullptr);
        g_fetcher.store(nullptr);
    }
    InterruptHandlers(const InterruptHandlers&) = delete;
    InterruptHandlers& operator=(const InterruptHandlers&) = delete;

private:
    struct sigaction savedInt_ {};
    struct sigaction savedTerm_ {};
};

// What Cancel does: both channels closed, the fetch's working files deleted.
void CancelSteps(ConsoleSession& session) {
    session.files.CloseAll();
    if (session.state.WorkFolder.empty()) return;
    std::error_code ec;
    std::filesystem::remove(session.state.WorkFolder + sg::batch::kPageFile, ec);
    std::filesystem::remove(session.state.WorkFolder + sg::batch::kLinesFile, ec);
}

int ExitCodeOf(sg::BatchOutcome outcome) {
    switch (outcome) {
    case sg::BatchOutcome::Completed:
        return kExitDone;
    case sg::BatchOutcome::SignInRequired:
        return kExitSignIn;
    case sg::BatchOutcome::NoWorkFolder:
    case sg::BatchOutcome::Failed:
        break;
    }
    return kExitFailed;
}

} // namespace

int RunBatchMode(const CliArguments& args, int argc, char** argv, std::ostream& err) {
    // No display needed: the embedded browser runs offscreen unless told otherwise.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform == nullptr || *platform == '\0') {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    sg::ui::PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Scenegrab");
    // The engine's start-up report is not progress of the run (QT_LOGGING_RULES still wins).
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");

    ConsoleSession session(err, args);
    session.window.SetEchoCountCaption(true);
    ConsoleEventLoop loop;
    sg::CurlFetcher fetcher;
    sg::ui::WebEngineBrowser browser;
    ConsolePreview preview;
    InterruptHandlers interrupts(fetcher);

    sg::ListingContext listing = session.Context(loop);
    try {
        if (!session.TakeInFolder(listing)) return kExitFailed;
        sg::BatchContext ctx{listing, browser, fetcher, preview};
        return ExitCodeOf(sg::RunBatch(ctx));
    } catch (const sg::RunStopped&) {
        CancelSteps(session);
        err << "scenegrab-batch: interrupted\n";
        return kExitFailed;
    }
}

} // namespace sg::cli
