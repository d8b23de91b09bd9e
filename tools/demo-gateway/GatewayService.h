#pragma once
// The request handling of the demo gateway: routes by Host header to the
// gateway hosts, the reset page, the control page and the author's page, and
// applies the armed switches.
#include <atomic>
#include <string>

#include "EarthdataLogin.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace demo {
class Switchboard;
class RequestLog;
struct DemoCentre;

struct ServiceSettings {
    std::string user;
    std::string password;
    int demoScenes = 8;   // scenes of the listing linked from the welcome pages
    LoginSettings login;  // the login of the second STAC catalogue's data host
};

class GatewayService {
public:
    GatewayService(ServiceSettings settings, Switchboard& switches, RequestLog& log);

    // Installs the handlers; the port is the one the gateway listens on.
    void Install(httplib::Server& server);
    void SetPort(int port) { port_ = port; }
    // Makes stalled answers give up (before the listener stops).
    void SetStopping(bool on) { stopping_ = on; }

private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    void Control(const httplib::Request& req, httplib::Response& res);
    void Reset(const httplib::Request& req, httplib::Response& res);
    void Gateway(const DemoCentre& centre, const httplib::Request& req, httplib::Response& res,
                 const std::string& client);
    void BrowsePage(const DemoCentre& centre, const httplib::Request& req, httplib::Response& res,
                    const std::string& client, bool checkCredentials);
    void Image(const std::string& granule, const httplib::Request& req, httplib::Response& res,
               const std::string& client);
    void Listing(const httplib::Request& req, httplib::Response& res);
    void ApplyBodyFault(int effect, int seconds, const std::string& body, const std::string& type,
                        const httplib::Request& req, httplib::Response& res);
    bool Authorised(const httplib::Request& req) const;
    std::string Address(const std::string& host) const;
    void DataHost(const httplib::Request& req, httplib::Response& res);

    ServiceSettings settings_;
    Switchboard& switches_;
    RequestLog& log_;
    EarthdataLogin login_;
    std::atomic<int> port_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace demo
