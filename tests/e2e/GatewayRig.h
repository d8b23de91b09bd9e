#pragma once
// One end-to-end setting: a demo gateway on a free port, a private settings
// folder with hosts.ini and the EDC login, and a working folder with a saved
// listing; runs the real scenegrab-batch against it.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DemoGateway.h"
#include "support/TempDir.h"

namespace sg::test::e2e {

struct ManifestEntry {
    int index = 0;
    std::string granule;
    std::string acquired;
    std::string imageName;
};

inline constexpr const char* kUser = "demo";
inline constexpr const char* kPassword = "e2eQ7pass19";

// The login the gateway accepts.
struct GatewayLogin {
    std::string user = kUser;
    std::string password = kPassword;
};

class GatewayRig {
public:
    explicit GatewayRig(const std::vector<std::string>& gatewayArgs = {}, const GatewayLogin& login = {});

    DemoGateway& Gateway() { return *gateway_; }
    const std::filesystem::path& Work() const { return work_; }
    std::filesystem::path WorkFile(const std::string& name) const { return work_ / name; }

    // scenegrab-batch --login EDC USER with the password on standard input.
    int Login(const std::string& user, const std::string& password);
    // Writes "EOS Data Gateway Listing.htm" into the working folder.
    std::vector<ManifestEntry> WriteListing(int scenes, const std::string& version = "3.6.2");
    // The batch runs from now on load the gateway's pages with `engine`
    // ("browser" or "fetcher"); empty: the program's default.
    void UseEngine(std::string engine) { engine_ = std::move(engine); }
    // scenegrab-batch ARGS... WORKFOLDER; the exit code, -1 when it had to be stopped.
    int RunBatch(const std::vector<std::string>& args, std::chrono::seconds timeout = std::chrono::seconds(300));
    // The same batch started and left running, for a test that signals it.
    std::unique_ptr<ChildProcess> StartBatch(const std::vector<std::string>& args);
    // Output of the last RunBatch or Login (stdout, then stderr).
    std::string Output() const;
    // Standard output of the last RunBatch alone.
    std::string Out() const;

private:
    std::map<std::string, std::string> ProgramEnv() const;
    ChildOptions BatchOptions(const std::vector<std::string>& args) const;
    void WriteHosts();

    sg::test::TempDir temp_;
    std::filesystem::path config_;
    std::filesystem::path work_;
    std::unique_ptr<DemoGateway> gateway_;
    std::string engine_;
};

std::string ReadFile(const std::filesystem::path& p);
bool Exists(const std::filesystem::path& p);

} // namespace sg::test::e2e
