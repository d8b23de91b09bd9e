/*
 * Starts a program with fork and execve, feeds it text through a pipe, and later collects or ends
 * it. The constructor does the whole start, including the writing of the input text. Running, Wait
 * and Terminate then all learn of the child's end through Reap, which keeps the exit code in
 * status_. RunToEnd puts these steps together for programs that are expected to finish by
 * themselves.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace sg::test::e2e {

namespace {

int OpenOutput(const std::string& path) {
    return open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

} // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
    if (options.args.empty()) throw std::runtime_error("no program to start");
    // Everything the child needs is prepared before fork.
    std::map<std::string, std::string> env;
    // Inherited variables go in first, so an entry of options.env with the same name replaces the
    // inherited one.
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : options.env) env[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    // These hold pointers into the strings of envText and args, so neither vector may change
    // between here and execve.
    std::vector<char*> envp, argv;
    for (auto& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = options.args;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);

    int out = OpenOutput(options.stdoutFile);
    int err = OpenOutput(options.stderrFile);
    int in[2];
    if (out < 0 || err < 0 || pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("cannot prepare the child's files");

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Parent and child both set the group, so it exists whichever of them runs first.
        setpgid(0, 0);
        // dup2 leaves close-on-exec off on the copies 0, 1 and 2, while the originals close at
        // execve.
        dup2(in[0], 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
    close(in[0]);
    close(out);
    close(err);
    // If the child has closed its input, write then fails and ends the loop, instead of SIGPIPE
    // killing the test.
    signal(SIGPIPE, SIG_IGN);
    const std::string& text = options.stdinText;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(in[1], text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(in[1]);
}

ChildProcess::~ChildProcess() {
    if (Running()) Terminate();
}

bool ChildProcess::Reap(bool block) {
    // A process can be collected only once, so later calls answer from the stored status.
    if (status_) return true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r != pid_) return false;
    // A child killed by SIGKILL, signal 9, gives 128 + 9 = 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool ChildProcess::Running() { return pid_ > 0 && !Reap(false); }

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

void ChildProcess::Terminate() {
    if (!Running()) return;
    kill(-pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(10))) {
        kill(-pid_, SIGKILL);
        Reap(true);
    }
    // Helpers the program started in its group (the browser's processes) go too.
    kill(-pid_, SIGKILL);
}

int RunToEnd(const ChildOptions& options, std::chrono::milliseconds timeout) {
    ChildProcess child(options);
    auto code = child.Wait(timeout);
    if (!code) {
        child.Terminate();
        return -1;
    }
    return *code;
}

} // namespace sg::test::e2e
