#pragma once
// A step of an operation that failed: a file that cannot be opened, a channel
// that is busy, a read past the end, a number out of range. The operation stops
// at the failing step; its caller decides how to report it.
#include <stdexcept>
#include <string>

namespace sg {

class StepError : public std::runtime_error {
public:
    explicit StepError(const std::string& what) : std::runtime_error(what) {}
};

// Thrown after the window's EndProgram() when the program must end at once
// (an unknown gateway version). In the real programs EndProgram() does not
// return; test doubles return and this unwinds the caller instead.
struct ProgramEnded {
    int exitCode = 0;
};

// Thrown by an event pump when the main window has gone (or the console was
// interrupted): nothing of a running operation may run after that.
struct RunStopped {};

} // namespace sg
