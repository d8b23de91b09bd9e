/*
 * Starts a program as a child process joined by three pipes and gathers what it leaves behind. The
 * parent writes the whole input and closes that pipe, then reads both outputs until each has
 * ended, and only then waits for the exit status. While reading it can send one signal, triggered
 * by text on standard error.
 */
#pragma once
// Runs a program with arguments, extra environment and standard input, and
// collects its standard output, standard error and exit code.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace sg::test {

struct ProgramResult {
    int exitCode = -1;  // -1: did not exit normally
    std::string out;
    std::string err;

    // Splits at line breaks without an extra entry for a final one: "a\nb" and "a\nb\n" both give
    // two lines. Empty lines in between are kept.
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < out.size()) {
            std::size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            lines.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

struct RunOptions {
    // Added to the inherited environment; a variable of the same name is replaced.
    std::map<std::string, std::string> env;
    std::string input;
    std::string workingFolder;
    // Sends `signal` once standard error has shown this text (empty: never).
    std::string signalWhenErrShows;
    int signal = SIGTERM;
};

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const RunOptions& options) {
    const auto& env = options.env;
    const std::string& input = options.input;
    const std::string& workingFolder = options.workingFolder;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its own copy of in[1], or its standard input would never reach its
        // end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffers copied from the
        // test process.
        _exit(127);
    }
    close(in[0]);
    // As long as the parent held a write end open, read would never report the end of the output.
    close(out[1]);
    close(err[1]);
    // A program that ends without reading its input would otherwise kill the test process; now
    // write fails and the loop stops. The setting stays in force for the whole process.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty()) {
        std::size_t done = 0;
        while (done < input.size()) {
            const ssize_t n = write(in[1], input.data() + done, input.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    close(in[1]);

    ProgramResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    bool signalled = false;
    // Both pipes are served together, so a program that fills one of them isn't left blocked while
    // the other is read.
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                // The search covers all of standard error so far, so a text split over two reads
                // is still found.
                if (!signalled && !options.signalWhenErrShows.empty() &&
                    result.err.find(options.signalWhenErrShows) != std::string::npos) {
                    kill(pid, options.signal);
                    signalled = true;
                }
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, which takes this pipe out of the next rounds.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace sg::test
