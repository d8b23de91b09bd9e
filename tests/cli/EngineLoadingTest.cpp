// Which runs of scenegrab-batch load the embedded browser's engine (Qt
// WebEngine): only a batch that needs a browser. The dynamic loader's own
// record of the files it opened tells.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRig.h"

namespace {

using sg::test::CliRig;

struct LoadCase {
    std::string name;
    std::vector<std::string> args;  // "FOLDER" stands for the working folder, "CSV" and "SHEET" for files in it
    std::string input;
    bool imagesPresent = false;      // every image of the listing already in the folder
    std::string interruptWhenErrShows;
    bool loadsEngine = false;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Everything the dynamic loader opened while the program ran.
std::string LoadedFiles(const sg::test::TempDir& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("ld.", 0) == 0) all += sg::test::TempDir::ReadFile(entry.path());
    }
    return all;
}

class EngineLoading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(EngineLoading, OnlyABatchThatNeedsABrowserLoadsTheEngine) {
    const LoadCase& c = GetParam();
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    // A reset page that refuses at once: the browser is needed, but never gets anywhere.
    rig.WriteHosts("[Pages]\nResetPageUrl=http://127.0.0.1:9/\n");
    if (c.imagesPresent) {
        for (const char* name : {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"})
            rig.work.write(name, "\xFF\xD8\xFF present");
    }
    sg::test::TempDir trace;
    sg::test::RunOptions options;
    options.input = c.input;
    options.env["LD_DEBUG"] = "files";
    options.env["LD_DEBUG_OUTPUT"] = trace.file("ld");
    options.signalWhenErrShows = c.interruptWhenErrShows;
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
        if (a == "FOLDER") a = rig.work.path().string();
        if (a == "CSV") a = rig.work.file("scenes.csv");
        if (a == "SHEET") a = rig.work.file("sheet.pdf");
        if (a == "TIMELINE") a = rig.work.file("timeline.svg");
    }
    const auto r = rig.Run(args, options);
    EXPECT_NE(r.exitCode, -1) << r.err;

    const std::string loaded = LoadedFiles(trace);
    ASSERT_NE(loaded.find("libQt6Core"), std::string::npos) << "no record of the loader:\n" << loaded;
    EXPECT_EQ(loaded.find("scenegrab-webengine") != std::string::npos, c.loadsEngine) << r.err;
    EXPECT_EQ(loaded.find("libQt6WebEngineCore") != std::string::npos, c.loadsEngine) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EngineLoading,
    ::testing::Values(LoadCase{"list", {"--list", "FOLDER"}, "", false, "", false},
                      LoadCase{"login", {"--login", "EDC", "someone"}, "secret\n", false, "", false},
                      LoadCase{"help", {"--help"}, "", false, "", false},
                      LoadCase{"export_csv", {"--export-csv", "CSV", "FOLDER"}, "", true, "", false},
                      LoadCase{"contact_sheet", {"--contact-sheet", "SHEET", "FOLDER"}, "", true, "", false},
                      LoadCase{"timeline", {"--timeline", "TIMELINE", "FOLDER"}, "", true, "", false},
                      LoadCase{"batch_with_every_image_present", {"--from", "3", "FOLDER"}, "", true, "", false},
                      // The first browser operation starts the engine; the interrupt
                      // takes effect at the first event pump after it.
                      LoadCase{"batch_needing_the_browser", {"FOLDER"}, "", false, "URLs Collected", true},
                      LoadCase{"batch_with_the_fetcher_for_a_browser", {"--engine", "fetcher", "FOLDER"}, "", false,
                               "URLs Collected", false}),
    [](const ::testing::TestParamInfo<LoadCase>& testCase) { return testCase.param.name; });

} // namespace
