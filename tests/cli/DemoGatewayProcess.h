#pragma once
// The stand-in gateway of tools/demo-gateway, serving on a free loopback port
// for the life of the object.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "support/TempDir.h"

namespace sg::test {

class DemoGatewayProcess {
public:
    static std::string Program() { return std::string(SG_BIN_DIR) + "/demo-gateway"; }

    DemoGatewayProcess() {
        const std::string portFile = dir_.file("port");
        pid_ = fork();
        if (pid_ == 0) {
            const std::string program = Program();
            execl(program.c_str(), program.c_str(), "--port-file", portFile.c_str(), "--log",
                  dir_.file("requests.log").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Generously: on a busy machine the gateway may take a while to start.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (port_ == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string text = dir_.read("port");
            if (!text.empty() && text.back() == '\n') port_ = std::stoi(text);
        }
    }
    ~DemoGatewayProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    DemoGatewayProcess(const DemoGatewayProcess&) = delete;
    DemoGatewayProcess& operator=(const DemoGatewayProcess&) = delete;

    int port() const { return port_; }
    std::string Requests() const { return dir_.read("requests.log"); }

    // Writes a listing of `scenes` scenes of `centre` served by this gateway.
    bool WriteListing(const std::string& path, int scenes, const std::string& centre = "EDC") const {
        const auto r = RunProgram(Program(),
                                  {"--write-listing", path, "--port", std::to_string(port_), "--centre", centre,
                                   "--scenes", std::to_string(scenes), "--grey-every", "0"},
                                  RunOptions{});
        return r.exitCode == 0;
    }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace sg::test
