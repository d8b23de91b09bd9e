// Which pauses scenegrab-batch takes: --list none at all, since the pauses of
// the listing steps only give a person watching the window time to read it; a
// batch every pause it prescribes. A preloaded recorder (SleepLog.cpp) lists
// every sleep the program asks for, so nothing here depends on timing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliRig.h"

namespace {

using sg::test::CliRig;

// The sleeps the program asked for, in milliseconds, as many as it asked.
std::vector<long long> SleepsOf(const sg::test::TempDir& dir) {
    std::vector<long long> sleeps;
    std::istringstream lines(dir.read("sleeps"));
    for (long long micros = 0; lines >> micros;) sleeps.push_back(micros / 1000);
    return sleeps;
}

// The pauses among them: sleeps of 100 ms or more (a wait blocks in poll()
// until its next second, or an event or a signal, and so is no sleep; the
// engine's events are processed a millisecond at a time).
std::vector<long long> PausesOf(const std::vector<long long>& sleeps) {
    std::vector<long long> pauses;
    for (long long ms : sleeps)
        if (ms >= 100) pauses.push_back(ms);
    return pauses;
}

struct PauseCase {
    std::string name;
    std::vector<std::string> args;  // "FOLDER" stands for the working folder
    std::vector<long long> pauses;  // in the order taken
    bool noSleepAtAll = false;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class ConsolePauses : public ::testing::TestWithParam<PauseCase> {};

TEST_P(ConsolePauses, AreThoseTheModePrescribes) {
    const PauseCase& c = GetParam();
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    // Every image present: a batch takes its pauses without a gateway.
    for (const char* name : {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"})
        rig.work.write(name, "\xFF\xD8\xFF present");
    sg::test::TempDir log;
    sg::test::RunOptions options;
    options.env["LD_PRELOAD"] = SG_SLEEP_LOG_LIBRARY;
    options.env["SG_SLEEP_LOG"] = log.file("sleeps");
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a == "FOLDER") a = rig.work.path().string();

    const auto r = rig.Run(args, options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<long long> sleeps = SleepsOf(log);
    EXPECT_EQ(PausesOf(sleeps), c.pauses) << r.err;
    if (c.noSleepAtAll) {
        EXPECT_TRUE(sleeps.empty()) << sleeps.size() << " sleeps, the first of " << sleeps[0] << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ConsolePauses,
    ::testing::Values(PauseCase{"list", {"--list", "FOLDER"}, {}, true},
                      PauseCase{"list_of_a_range", {"--list", "--from", "2", "--to", "3", "FOLDER"}, {}, true},
                      // Each item already present: "File already loaded...skipping"
                      // stays 500 ms.
                      PauseCase{"batch_of_present_images", {"--from", "1", "FOLDER"}, {500, 500, 500}, false}),
    [](const ::testing::TestParamInfo<PauseCase>& testCase) { return testCase.param.name; });

} // namespace
