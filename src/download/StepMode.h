#pragma once
// Strict and tolerant handling of a batch's steps. A run is strict until its
// first read of the browser's title: a failing step then stops the run, with
// the step's name in front of what failed. Once tolerant, a failing step is
// passed over and the run goes on with the step after it.
// Only failures are caught: RunEnded (a stop, the window gone, the program
// ending) always passes through.
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "state/StepError.h"

namespace sg::download {
class StepMode {
public:
    // `report` receives "<step> failed: <what failed>" for every failure that
    // tolerant mode passes over, so that the user learns why an item is missing
    // (a full disk, a gateway error) although the run goes on.
    explicit StepMode(std::function<void(const std::string&)> report = {}) : report_(std::move(report)) {}

    bool Tolerant() const { return tolerant_; }
    void EnterTolerant() { tolerant_ = true; }

    // Runs one step. True when it succeeded; false when it failed in tolerant
    // mode. In strict mode a failure throws StepError "<step>: <what failed>".
    // A step whose failure is ordinary (a title read while no document is
    // there yet) passes `reportFailure` false.
    template <typename Body>
    bool Step(const std::string& step, Body&& body, bool reportFailure = true) {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const std::exception& e) {
            if (!tolerant_) throw StepError(step + ": " + e.what());
            if (reportFailure) Report(step + " failed: " + e.what());
            return false;
        }
    }

private:
    void Report(const std::string& text) noexcept {
        if (!report_) return;
        try {
            report_(text);
        } catch (const std::exception&) {
            // The notice itself could not be shown: the run goes on all the same.
        }
    }

    bool tolerant_ = false;
    std::function<void(const std::string&)> report_;
};

} // namespace sg::download
