#include "cli/BatchMode.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "cli/CliArguments.h"
#include "cli/ConsolePreview.h"
#include "cli/ConsoleSession.h"
#include "cli/ExitCodes.h"
#include "cli/LateBrowser.h"
#include "cli/WebEngineLoader.h"
#include "download/BatchContext.h"
#include "download/BatchDriver.h"
#include "download/BatchTexts.h"
#include "net/CurlFetcher.h"
#include "state/EventLoop.h"
#include "state/StepError.h"

namespace sg::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
std::atomic<sg::CurlFetcher*> g_fetcher{nullptr};

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
    // A transfer in progress ends at once (an atomic flag of the fetcher).
    if (sg::CurlFetcher* fetcher = g_fetcher.load()) fetcher->CancelTransfer();
}

// The event pump of the run: the browser engine's events; a SIGINT or SIGTERM
// stops the run as Cancel does.
class ConsoleEventLoop : public sg::EventLoop {
public:
    explicit ConsoleEventLoop(LateBrowser& browser) : browser_(browser) {}

    void Pump() override {
        const bool stop = g_interrupted != 0;
        browser_.ProcessEvents();
        if (stop) throw sg::RunStopped{};
    }
    void Pause(int milliseconds) override {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::int64_t NowSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

private:
    LateBrowser& browser_;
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
    case sg::BatchOutcome::Stopped:
        break;
    }
    return kExitFailed;
}

} // namespace

int RunBatchMode(const CliArguments& args, int argc, char** argv, std::ostream& err) {
    ConsoleSession session(err, args);
    session.window.SetEchoCountCaption(true);
    // The embedded browser's engine starts with the first browser operation.
    LateBrowser browser([argc, argv, quiet = !args.verbose] { return LoadWebEngine(argc, argv, quiet); });
    ConsoleEventLoop loop(browser);
    sg::CurlFetcher fetcher;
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
