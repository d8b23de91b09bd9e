#pragma once
// Starts a program detached, with its arguments passed as they are (no shell).
#include <string>
#include <vector>

namespace sg::ui {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // False when the program could not be started.
    virtual bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// QProcess::startDetached.
class QtProgramStarter : public ProgramStarter {
public:
    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) override;
};

} // namespace sg::ui
