#pragma once
// Keeps the gateway listening on 127.0.0.1 and carries out outages: the
// listening socket is closed (connections are refused) and opened again on
// the same port when the outage is over.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace demo {
class GatewayService;
class Switchboard;

class ListenerSupervisor {
public:
    ListenerSupervisor(GatewayService& service, Switchboard& switches);
    ~ListenerSupervisor();

    // Binds 127.0.0.1:port (0: a free port) and starts serving; the bound
    // port, or -1 when it cannot be bound.
    int Start(int port);
    // Serves, and carries out outages, until `quit` turns true.
    void Run(const std::atomic<bool>& quit);
    void Stop();

private:
    bool Listen(int port);  // false when the port cannot be bound
    void Close();
    // Closes the listening socket at once (any thread); Close() does the rest.
    void StopAccepting();

    GatewayService& service_;
    Switchboard& switches_;
    std::mutex mutex_;  // guards server_ and accepting_ against StopAccepting
    std::unique_ptr<httplib::Server> server_;
    bool accepting_ = false;
    std::thread thread_;
    int port_ = -1;
};

} // namespace demo
