#pragma once
// Strict and tolerant handling of a batch's steps. A run is strict until its
// first read of the browser's title: a failing step then stops the run, with
// the step's name in front of what failed. Once tolerant, a failing step is
// passed over and the run goes on with the step after it.
// Only failures are caught: RunStopped and ProgramEnded always pass through.
#include <exception>
#include <string>
#include <utility>

#include "state/StepError.h"

namespace sg {

class RunMode {
public:
    bool Tolerant() const { return tolerant_; }
    void EnterTolerant() { tolerant_ = true; }

    // Runs one step. True when it succeeded; false when it failed in tolerant
    // mode. In strict mode a failure throws StepError "<step>: <what failed>".
    template <typename Body>
    bool Step(const std::string& step, Body&& body) {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const std::exception& e) {
            if (tolerant_) return false;
            throw StepError(step + ": " + e.what());
        }
    }

private:
    bool tolerant_ = false;
};

} // namespace sg
