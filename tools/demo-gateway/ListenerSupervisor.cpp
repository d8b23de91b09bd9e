/*
 * Runs the HTTP server on a background thread and takes it down and up again for each outage.
 * Listen binds, publishes the server under the mutex and starts the thread; Close undoes this, and
 * Run alternates the two on the caller's thread. The switchboard holds a callback to
 * StopAccepting, which can end listening from another thread, so server_ and accepting_ change
 * only under the mutex.
 */
#include "ListenerSupervisor.h"

#include <httplib.h>

#include <chrono>
#include <iostream>

#include "GatewayService.h"
#include "Switchboard.h"

namespace demo {

namespace {
constexpr const char* kLoopback = "127.0.0.1";
}

ListenerSupervisor::ListenerSupervisor(GatewayService& service, Switchboard& switches)
    : service_(service), switches_(switches) {
    switches_.SetListenerCloser([this] { StopAccepting(); });
}

ListenerSupervisor::~ListenerSupervisor() {
    // The callback captures this, so it is taken out before the members it uses go away.
    switches_.SetListenerCloser(nullptr);
    Stop();
}

bool ListenerSupervisor::Listen(int port) {
    auto server = std::make_unique<httplib::Server>();
    service_.Install(*server);
    int bound = -1;
    if (port == 0) {
        bound = server->bind_to_any_port(kLoopback);
    } else if (server->bind_to_port(kLoopback, port)) {
        bound = port;
    }
    if (bound <= 0) return false;
    port_ = bound;
    service_.SetPort(bound);
    service_.SetStopping(false);
    // The thread gets a plain pointer and so never reads server_ without the lock; Close joins it
    // before freeing the server.
    httplib::Server* s = server.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        server_ = std::move(server);
        accepting_ = true;
    }
    thread_ = std::thread([s] { s->listen_after_bind(); });
    return true;
}

void ListenerSupervisor::StopAccepting() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Once only: the server is stopped once, though its thread may still be
    // finishing the answers under way.
    if (server_ && accepting_) server_->stop();
    accepting_ = false;
}

void ListenerSupervisor::Close() {
    if (!server_) return;  // server_ changes on this thread only
    // The flag goes first: stalled answers must give up, or the join below would wait for them.
    // The join runs without the mutex, which a StopAccepting call on a serving thread would need.
    service_.SetStopping(true);
    StopAccepting();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    server_.reset();
}

int ListenerSupervisor::Start(int port) {
    return Listen(port) ? port_ : -1;
}

void ListenerSupervisor::Run(const std::atomic<bool>& quit) {
    using namespace std::chrono;
    while (!quit) {
        auto outage = switches_.AwaitOutage(milliseconds(200));
        if (!outage || quit) continue;
        std::cerr << "demo-gateway: not listening for " << *outage << " s" << std::endl;
        Close();
        switches_.SetOutage(true);
        const auto until = steady_clock::now() + seconds(*outage);
        while (!quit && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(50));
        // The same port again; it may take a moment until the old socket is gone.
        const auto giveUp = steady_clock::now() + seconds(30);
        // port_ changes only when a bind succeeds, so each retry asks for the old number even if
        // Start was given 0.
        while (!quit && !Listen(port_)) {
            if (steady_clock::now() > giveUp) {
                std::cerr << "demo-gateway: cannot listen on port " << port_ << " again" << std::endl;
                return;
            }
            std::this_thread::sleep_for(milliseconds(100));
        }
        switches_.SetOutage(false);
        std::cerr << "demo-gateway: listening again on " << port_ << std::endl;
    }
}

void ListenerSupervisor::Stop() { Close(); }

} // namespace demo
