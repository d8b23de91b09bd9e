#pragma once
// How a call ended a run: the RunEnded it threw (its ending, its exit code),
// or none when it returned. Anything else it throws passes on.
#include <optional>
#include <utility>

#include "state/RunEnding.h"

namespace sg::test {

template <typename Body>
std::optional<sg::RunEnded> RunEndedBy(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const sg::RunEnded& end) {
        return end;
    }
    return std::nullopt;
}

// The ending of the RunEnded that `body` threw; none when it returned.
template <typename Body>
std::optional<sg::RunEnding> EndingThrownBy(Body&& body) {
    const std::optional<sg::RunEnded> end = RunEndedBy(std::forward<Body>(body));
    if (!end) return std::nullopt;
    return end->ending;
}

} // namespace sg::test
