#pragma once
// How a run ends, and the one exception that carries its ending where the run
// must unwind: a stop asked for (the Stop button), the main window going away
// (after Cancel too), SIGINT or SIGTERM of the console, the program told to end
// (an unknown gateway version). The report names the run by the same value.
#include <optional>

namespace sg {

enum class RunEnding {
    Completed,    // the run went through its range
    SignIn,       // the gateway asked to sign in
    Failed,       // a step failed before tolerant mode
    Cancelled,    // the Cancel button
    Stopped,      // a stop asked for between two steps
    Interrupted,  // the window closed, or SIGINT / SIGTERM
};

// Thrown where a run (or any operation of the window) ends before its last
// step. Not a failure: no step catches it. A run that was asked to stop
// (Stopped) ends there and returns; any other ending unwinds past the run,
// once its report is written.
struct RunEnded {
    explicit RunEnded(RunEnding how, std::optional<int> code = std::nullopt) : ending(how), exitCode(code) {}

    RunEnding ending;
    // Set when the program is to end with this code. In the real programs it
    // ended already, inside EndProgram(); test doubles return and unwind.
    std::optional<int> exitCode;
    // A stop that came in the wait that closes an item: the item itself was
    // finished first (its image saved or found present, the resume index
    // moved on); only its closing wait was cut.
    bool itemFinished = false;

    // The program ends with `code` (after the window's EndProgram); the run
    // under way counts as failed.
    static RunEnded ProgramEnds(int code) { return RunEnded(RunEnding::Failed, code); }
};

} // namespace sg
