// demo-gateway: a stand-in EOS Data Gateway on the loopback interface.
#include <QCoreApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "DemoCentres.h"
#include "GatewayOptions.h"
#include "GatewayService.h"
#include "ListenerSupervisor.h"
#include "ListingPage.h"
#include "RequestLog.h"
#include "SceneCatalog.h"
#include "Switchboard.h"

namespace {

// Set by the signal handler and handed to supervisor.Run; a signal handler may portably touch only
// lock-free atomics or volatile sig_atomic_t.
std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

// Writes to a sibling file first ("port.txt" goes through "port.txt.part") and then renames it, so
// someone polling for the final name doesn't find half-written content.
bool WriteFile(const std::string& path, const std::string& content) {
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << content;
        // Flushed by hand because the destructor would swallow a late write error such as a full
        // disk; the block then closes the stream before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

int WriteListing(const demo::GatewayOptions& o) {
    demo::ListingRequest r;
    r.centre = demo::FindCentre(o.centre);
    r.version = o.version;
    // Uses the port as given in the options, since this mode returns without starting a listener.
    r.hostPort = std::string(r.centre->host) + ":" + std::to_string(o.port);
    r.scenes = demo::MakeScenes(o.scenes);
    r.lfOnly = o.lfOnly;
    r.greyEvery = o.greyEvery;
    if (!WriteFile(o.writeListing, demo::ListingHtml(r))) {
        std::cerr << "demo-gateway: cannot write " << o.writeListing << "\n";
        return 1;
    }
    if (!o.manifest.empty()) {
        std::string text;
        // Walks the same scenes the page was built from, so the manifest rows match the listing.
        for (const demo::Scene& s : r.scenes) {
            text += std::to_string(s.index) + "\t" + s.granule + "\t" + s.acquired + "\t" + s.imageName + "\n";
        }
        if (!WriteFile(o.manifest, text)) {
            std::cerr << "demo-gateway: cannot write " << o.manifest << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = demo::ParseGatewayOptions(args, error);
    // Bad arguments exit with 2, failures at run time with 1.
    if (!options) {
        std::cerr << "demo-gateway: " << error << "\n" << demo::GatewayUsage();
        return 2;
    }
    if (options->help) {
        std::cout << demo::GatewayUsage();
        return 0;
    }
    if (!options->writeListing.empty()) return WriteListing(*options);

    // Qt keeps a reference to this count, so it must outlive app; 1 hides the gateway's own
    // options from Qt.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);  // for the JPEG image plugin

    demo::RequestLog log;
    if (!log.Open(options->logFile)) {
        std::cerr << "demo-gateway: cannot open the log " << options->logFile << "\n";
        return 1;
    }
    demo::Switchboard switches;
    switches.SetShortResetTitle(options->shortTitle);
    // Faults are armed before the supervisor starts, so they are in place for the first request.
    for (const demo::Fault& f : options->faults) switches.Arm(f);
    if (options->outageAfterReset > 0) switches.RequestOutageAfterReset(options->outageAfterReset);

    log.SetCookieColumn(options->logCookies);
    demo::LoginSettings login{options->stacLogin, options->loginUser, options->loginPassword};
    // Built after switches and log, hence destroyed before them.
    demo::GatewayService service({options->user, options->password, options->scenes, login}, switches, log);
    demo::ListenerSupervisor supervisor(service, switches);
    const int port = supervisor.Start(options->port);
    if (port < 0) {
        std::cerr << "demo-gateway: cannot listen on 127.0.0.1:" << options->port << "\n";
        return 1;
    }
    // Handlers go in before the port is announced, so a script that reads it and signals at once
    // still gets the orderly stop.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A client that hangs up mid-reply would otherwise kill the process on the next socket write.
    std::signal(SIGPIPE, SIG_IGN);
    if (!options->portFile.empty() && !WriteFile(options->portFile, std::to_string(port) + "\n")) {
        std::cerr << "demo-gateway: cannot write " << options->portFile << "\n";
        return 1;
    }
    // endl flushes, so a parent reading through a pipe sees the line immediately.
    std::cout << "listening on " << port << std::endl;

    supervisor.Run(g_quit);
    supervisor.Stop();
    return 0;
}
