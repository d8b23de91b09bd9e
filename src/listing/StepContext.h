#pragma once
// Names the step an operation is at, so that a failure deep in a file or value
// convention reaches the user as "<step>: <what failed>".
#include <string>
#include <utility>

#include "state/StepError.h"

namespace sg::listing {
template <typename Body>
auto RunStep(const std::string& step, Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (const StepError& e) {
        throw StepError(step + ": " + e.what());
    }
}

} // namespace sg::listing
