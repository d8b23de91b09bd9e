#pragma once
// Ending the program from inside a working procedure (an unknown gateway
// version), without the window's close steps.
namespace sg {

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // Ends the program at once with `exitCode`. The real programs do not return from it.
    virtual void EndProgram(int exitCode) = 0;
};

} // namespace sg
