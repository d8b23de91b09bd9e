#include "cli/BatchMode.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "cli/CliArguments.h"
#include "cli/ConsolePreview.h"
#include "cli/ConsoleSession.h"
#include "cli/ExitCodes.h"
#include "cli/OnDemandBrowser.h"
#include "cli/StacFolderModes.h"
#include "cli/TerminalText.h"
#include "cli/WebEngineLoader.h"
#include "download/BatchSession.h"
#include "download/BatchTexts.h"
#include "download/CancelSteps.h"
#include "download/RunControl.h"
#include "net/CurlFetcher.h"
#include "net/FetchingBrowser.h"
#include "state/EventLoop.h"
#include "state/RunEnding.h"
#include "state/StopRequest.h"

namespace sg::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
std::atomic<sg::net::CurlFetcher*> g_fetcher{nullptr};

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
    // A transfer in progress ends at once (an atomic flag of the fetcher).
    if (sg::net::CurlFetcher* fetcher = g_fetcher.load()) fetcher->CancelTransfer();
}

// The event pump of the run: the browser engine's events; a SIGINT or SIGTERM
// (noted by the handler) asks for the stop at the next pump, which ends the run
// as interrupted.
class ConsoleEventLoop : public sg::EventLoop {
public:
    explicit ConsoleEventLoop(OnDemandBrowser& browser) : browser_(browser) {}

    void Pump() override {
        const bool interrupted = g_interrupted != 0;
        browser_.ProcessEvents();
        if (interrupted) stop_.Request(sg::RunEnding::Interrupted);
        stop_.ThrowIfRequested();
    }
    void AwaitEvents() override {
        if (g_interrupted == 0) browser_.AwaitEvents(sg::MillisecondsToNextSecond());
        if (g_interrupted != 0) Pump();  // throws
    }
    // In short steps, so that a SIGINT or SIGTERM ends the run within them.
    // One sleep for the whole pause; a signal cuts it short (nanosleep gives
    // EINTR whatever the handler's flags), and an interrupt then ends the run.
    void Pause(int milliseconds) override {
        ThrowIfStopped();
        struct timespec left {};
        left.tv_sec = milliseconds / 1000;
        left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) ThrowIfStopped();
        ThrowIfStopped();
    }
    void ThrowIfStopped() override {
        if (g_interrupted != 0) stop_.Request(sg::RunEnding::Interrupted);
        stop_.ThrowIfRequested();
    }
    std::int64_t NowSeconds() override { return sg::ClockSeconds(); }

private:
    OnDemandBrowser& browser_;
    sg::StopRequest stop_;
};

// The browser without a browser engine: its loads end within each navigation,
// so nothing is ever pending.
class FetcherEngine : public webengine::BrowserEngine {
public:
    explicit FetcherEngine(sg::net::CurlFetcher& fetcher) : browser_(fetcher) {}
    sg::download::Browser& Browser() override { return browser_; }
    void ProcessEvents() override {
        // A wait gives the processor away instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void AwaitEvents(int milliseconds) override { Nap(milliseconds); }

private:
    sg::net::FetchingBrowser browser_;
};

class InterruptHandlers {
public:
    explicit InterruptHandlers(sg::net::CurlFetcher& fetcher) {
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

int ExitCodeOf(sg::download::BatchOutcome outcome, const sg::download::RunControl& control) {
    switch (outcome) {
    case sg::download::BatchOutcome::UnknownGatewayVersion:
        return kExitUnknownVersion;
    case sg::download::BatchOutcome::Completed:
        return control.ledger.ImagesMissing() ? kExitImagesMissing : kExitDone;
    case sg::download::BatchOutcome::SignInRequired:
        return kExitSignIn;
    case sg::download::BatchOutcome::NoWorkFolder:
    case sg::download::BatchOutcome::NotStarted:
    case sg::download::BatchOutcome::Failed:
    case sg::download::BatchOutcome::Stopped:
        break;
    }
    return kExitFailed;
}

// A text of one field of a tab-separated line, its other control characters
// shown escaped.
std::string Field(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return TerminalText(text);
}

// The results of a run: each item left without its image, then the summary.
void PrintResults(const sg::download::RunLedger& ledger, std::ostream& out) {
    for (const sg::download::LedgerEntry* entry : ledger.NotFetched()) {
        out << sg::download::OutcomeWord(entry->outcome) << '\t' << entry->index << '\t' << Field(entry->image) << '\t'
            << Field(entry->reason) << '\n';
    }
    const sg::download::OutcomeCounts counts = ledger.Counts();
    out << "summary: fetched " << counts.fetched << ", present " << counts.present << ", failed " << counts.failed
        << ", refused " << counts.refused << ", missing outside the range " << ledger.missingOutsideRange.size()
        << '\n';
    out.flush();
}

} // namespace

int RunBatchMode(const CliArguments& args, int argc, char** argv, std::ostream& out, std::ostream& err) {
    ConsoleSession session(err, args);
    session.window.SetEchoCountCaption(true);
    sg::net::CurlFetcher fetcher;
    // The browser's engine starts with the first browser operation.
    OnDemandBrowser browser([&args, &fetcher, argc, argv]() -> std::unique_ptr<webengine::BrowserEngine> {
        if (args.engine == Engine::Fetcher) return std::make_unique<FetcherEngine>(fetcher);
        return LoadWebEngine(argc, argv, !args.verbose);
    });
    ConsoleEventLoop loop(browser);
    ConsolePreview preview;
    InterruptHandlers interrupts(fetcher);

    // What the command line asks of the run; the folder is locked before its intake.
    sg::download::RunRequest request;
    request.onlyMissing = args.missing;
    request.asset = args.asset;
    request.paceSeconds = args.paceSeconds;
    request.jobs = args.jobs;
    request.reportCopy = args.report;
    request.folderLocked = true;
    request.cancelStepsWhenInterrupted = true;

    sg::download::RunControl control;
    sg::download::SessionPorts ports{session.Context(loop), session.window, browser, fetcher, preview, control};
    sg::listing::ListingContext& listing = ports.listing;
    int code = kExitFailed;
    bool sessionRan = false;  // its own cancel steps done, when it was interrupted
    try {
        if (IsStacFolder(session.folder, err)) {
            if (!session.LockFolder()) return kExitFailed;
            sessionRan = true;
            code = RunStacBatchMode(args, session.folder, session.window, request, ports);
        } else {
            if (!session.TakeInFolder(listing)) return kExitFailed;
            request.folder = session.state.workFolder;
            // From the resume index the intake found, or as given; the missing
            // images of the whole listing unless a range was given.
            const std::string from =
                args.from ? *args.from : args.missing ? "1" : session.window.Text(sg::listing::ListingBox::From);
            request.range = {sg::listing::RangeBound(from), sg::listing::RangeBound(args.to.value_or(""))};
            sessionRan = true;
            code = ExitCodeOf(sg::download::RunBatchSession(request, ports), control);
        }
    } catch (const sg::RunEnded& end) {
        if (end.exitCode) throw;  // the program ends with the code it was told
        // An intake interrupted before the run gets the cancel steps here.
        if (!sessionRan) sg::download::CancelSteps(session.files, session.state.workFolder);
        err << "scenegrab-batch: interrupted\n";
        code = kExitFailed;
    }
    // The program ends at an unknown gateway version, after its message.
    if (code == kExitUnknownVersion) return code;
    // A run that got as far as its ledger tells what it did.
    if (!control.ledger.started.empty()) PrintResults(control.ledger, out);
    if (!control.reportError.empty()) {
        err << "scenegrab-batch: " << TerminalText(control.reportError) << "\n";
        if (code == kExitDone || code == kExitImagesMissing) code = kExitFailed;
    }
    return code;
}

} // namespace sg::cli
