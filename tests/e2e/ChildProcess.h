#pragma once
// A program started by a test: its own process group, its output in files,
// optional text on its standard input; ended by the object if still running.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sg::test::e2e {

struct ChildOptions {
    std::vector<std::string> args;              // args[0] is the program path
    std::map<std::string, std::string> env;     // added to (or replacing in) the test's environment
    std::string stdoutFile;                     // empty: /dev/null
    std::string stderrFile;                     // empty: /dev/null
    std::string stdinText;                      // written, then standard input is closed
};

class ChildProcess {
public:
    explicit ChildProcess(const ChildOptions& options);  // throws std::runtime_error when it cannot start
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit code (128 + signal when killed by a signal), or nullopt when it
    // did not end in time; it is then still running.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    bool Running();
    // SIGTERM to the process group, SIGKILL after a grace period; waits for it.
    void Terminate();

private:
    bool Reap(bool block);

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end (killed after `timeout`); the exit code, or -1 on time-out.
int RunToEnd(const ChildOptions& options, std::chrono::milliseconds timeout);

} // namespace sg::test::e2e
