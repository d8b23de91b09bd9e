#pragma once
// A program starter that records the programs and arguments it is asked to start.
#include <string>
#include <vector>

#include "ui/dialogs/ProgramStarter.h"

namespace sg::test {

struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const StartedProgram&) const = default;
};

class FakeStarter : public sg::ui::ProgramStarter {
public:
    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) override {
        started.push_back({program, arguments});
        return succeed;
    }
    std::vector<StartedProgram> started;
    bool succeed = true;
};

} // namespace sg::test
