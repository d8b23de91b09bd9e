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

} // namespace sg
