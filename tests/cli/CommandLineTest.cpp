// The command lines of both programs as they run: wrong usage of
// scenegrab-batch ends it at once with exit code 2, and the window program
// answers --help before it needs a display.
#include <gtest/gtest.h>

#include "CliRig.h"

namespace {

// An option standing last has nothing after it to take as its value, so each row leaves one option
// bare. Exit code 2 marks wrong usage, as against 1 for a run that started and then failed.
TEST(BatchCommandLine, EveryOptionWithoutItsValueIsWrongUsageSayingWhatItNeeds) {
    // Each row pairs the arguments with the start of the expected message. In the row with
    // "--contact-sheet=" the value after the equals sign is empty, and the "/w" that follows must
    // not be taken in its place.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--contact-sheet"}, "--contact-sheet needs a file name"},
        {{"/w", "--contact-sheet"}, "--contact-sheet needs a file name"},
        {{"--contact-sheet=", "/w"}, "--contact-sheet needs a file name"},
        {{"/w", "--export-csv"}, "--export-csv needs a file name"},
        {{"/w", "--timeline"}, "--timeline needs a file name"},
        {{"/w", "--report"}, "--report needs a file name"},
        {{"/w", "--query"}, "--query needs a file name"},
        {{"/w", "--mark"}, "--mark needs N=keep|reject|clear"},
        {{"/w", "--from"}, "--from needs a value"},
        {{"/w", "--to"}, "--to needs a value"},
        {{"/w", "--engine"}, "--engine needs a value"},
        {{"/w", "--suggest"}, "--suggest needs a value"},
        {{"/w", "--stac-search"}, "--stac-search needs a value"},
        {{"/w", "--collection"}, "--collection needs a value"},
        {{"/w", "--bbox"}, "--bbox needs a value"},
        {{"/w", "--datetime"}, "--datetime needs a value"},
        {{"/w", "--limit"}, "--limit needs a value"},
        {{"/w", "--max-items"}, "--max-items needs a value"},
        {{"/w", "--pace"}, "--pace needs a value"},
        {{"/w", "--asset"}, "--asset needs a value"},
    };
    const sg::test::CliRig rig;
    for (const auto& [args, needs] : cases) {
        const auto r = rig.Run(args);
        EXPECT_EQ(r.exitCode, 2) << needs << ": " << r.err;
        // rfind with position 0 matches at the very start only, so this is a starts-with test; the
        // usage text may follow.
        EXPECT_EQ(r.err.rfind("scenegrab-batch: " + needs, 0), 0u) << r.err;
        // The leading line break makes sure that the usage begins on a line of its own after the
        // message.
        EXPECT_NE(r.err.find("\nUsage:\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(WindowCommandLine, HelpAndVersionAreAnsweredWithoutADisplayWhereverTheyStand) {
    const std::string usage = "Usage: scenegrab [FOLDER] [Qt options]\n";
    const std::string version = "scenegrab " SG_PROJECT_VERSION "\n";
    // When both options are given the first one decides: "--help --version" gives the usage,
    // "--version -h" the version. A folder or a Qt option with its value may come before either.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--help"}, usage},
        {{"-h"}, usage},
        {{"/some/folder", "-h"}, usage},
        {{"-platform", "xcb", "--help"}, usage},
        {{"-stylesheet", "x.qss", "--version"}, version},
        {{"--help", "--version"}, usage},
        {{"--version", "-h"}, version},
    };
    for (const auto& [args, answer] : cases) {
        sg::test::RunOptions options;
        // With the xcb platform and an empty DISPLAY, Qt could not open a window system
        // connection, so exit code 0 shows that the answer came earlier.
        options.env["DISPLAY"] = "";
        options.env["QT_QPA_PLATFORM"] = "xcb";
        const auto r = sg::test::RunProgram(std::string(SG_BIN_DIR) + "/scenegrab", args, options);
        EXPECT_EQ(r.exitCode, 0) << args.back() << ": " << r.err;
        // Only the beginning is compared, so the usage line may be followed by more text.
        EXPECT_EQ(r.out.substr(0, answer.size()), answer) << args.back();
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
