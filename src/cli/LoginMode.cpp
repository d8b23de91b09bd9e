/*
 * Reads one line as the password, with echo off when standard input is a terminal, and stores it
 * with the user name for the given centre. Piped input takes the same path without a prompt.
 */
#include "cli/LoginMode.h"

#include <termios.h>
#include <unistd.h>

#include <string>

#include "cli/CliArguments.h"
#include "cli/ConsoleSettings.h"
#include "cli/ExitCodes.h"
#include "state/SettingsStore.h"

namespace sg::cli {
namespace {

// Turns the terminal's echo off while the password is typed.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        // For a pipe or file active_ stays false, so the destructor changes nothing.
        if (!::isatty(fd_) || ::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // TCSAFLUSH also discards input typed but not yet read.
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool Active() const { return active_; }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

} // namespace

int RunLoginMode(const CliArguments& args, std::istream& in, std::ostream& err) {
    std::string password;
    bool gotLine = false;
    {
        const bool terminal = ::isatty(STDIN_FILENO) != 0;
        if (terminal) err << "Password for " << args.centre << ": " << std::flush;
        // The enclosing block ends this object's life, and so restores echo, before any later
        // message or return.
        EchoOff echoOff(STDIN_FILENO);
        gotLine = static_cast<bool>(std::getline(in, password));
        if (terminal) err << '\n';
    }
    // An immediate end of input fails here; an empty line sets gotLine and is accepted as an empty
    // password.
    if (!gotLine && password.empty()) {
        err << "scenegrab-batch: no password on standard input (give one line, empty for none)\n";
        return kExitFailed;
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();

    ConsoleSettings settings;
    settings.store.WriteLogin(args.centre, args.user, password);
    err << "Saved the user name and password for " << args.centre << "\n";
    return kExitDone;
}

} // namespace sg::cli
