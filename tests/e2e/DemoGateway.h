#pragma once
// The demo gateway program, started on a free loopback port for one test, and
// requests to it by host name (the connection goes to 127.0.0.1, the name
// travels in the Host header, as *.localhost names do).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace sg::test::e2e {

struct Reply {
    int status = -1;            // -1: no connection
    std::string body;
    std::string wwwAuthenticate;
    std::string location;
    std::string contentType;
};

class DemoGateway {
public:
    // Starts SG_BIN_DIR/demo-gateway with `extraArgs`; its files go to `folder`.
    DemoGateway(const std::filesystem::path& folder, const std::string& user, const std::string& password,
                const std::vector<std::string>& extraArgs = {});
    ~DemoGateway();

    int Port() const { return port_; }
    std::string HostPort(const std::string& host) const { return host + ":" + std::to_string(port_); }
    std::filesystem::path LogFile() const { return folder_ / "requests.log"; }
    std::string ErrorOutput() const;  // what the gateway wrote on stderr

    Reply Get(const std::string& host, const std::string& target, const std::string& authorization = "") const;
    // Sets switches through the control page; the reply text.
    Reply Control(const std::string& query) const;
    // The browse image the gateway serves for a granule.
    std::string ImageOf(const std::string& granule) const;
    // Log lines, split at tabs: method, host, target, client, authorization, seconds.
    std::vector<std::vector<std::string>> LogLines() const;

    void Stop();

private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

// SG_BIN_DIR/name.
std::string ProgramPath(const std::string& name);

} // namespace sg::test::e2e
