#pragma once
// The one way to ask a run to stop: the window's Stop button, the main window
// closing, Cancel, SIGINT or SIGTERM of the console. Whoever pumps the run's
// events looks at the request after every pump and pause and then ends the
// run with RunEnded, carrying the ending asked for.
#include <functional>
#include <optional>
#include <utility>

#include "state/RunEnding.h"

namespace sg {

class StopRequest {
public:
    // Asks for the run to end as `ending`. The first request counts (Cancel
    // closes the window, and the run still ends as cancelled); it stays until
    // the owner starts afresh. A pause in progress is woken at once.
    void Request(RunEnding ending) {
        if (!ending_) ending_ = ending;
        if (wake_) wake_();
    }
    bool Requested() const { return ending_.has_value(); }
    // The ending asked for (Interrupted when none was asked for).
    RunEnding Ending() const { return ending_.value_or(RunEnding::Interrupted); }
    // Throws RunEnded once a stop was asked for.
    void ThrowIfRequested() const {
        if (ending_) throw RunEnded(*ending_);
    }
    // What ends a pause in progress when a stop is asked for.
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }

private:
    std::optional<RunEnding> ending_;
    std::function<void()> wake_;
};

} // namespace sg
