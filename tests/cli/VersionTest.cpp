// --version of both programs: the project's version number.
#include <gtest/gtest.h>

#include "CliRig.h"

namespace {

// Both outputs are compared whole, so nothing may come before or after the one line.
TEST(Version, BothProgramsTellTheProjectVersion) {
    // The version macro is a string literal that the compiler joins to its neighbours, so the
    // expected text follows the build and needs no edit at a new version.
    const struct {
        const char* program;
        const char* expected;
    } cases[] = {{"scenegrab-batch", "scenegrab-batch " SG_PROJECT_VERSION "\n"},
                 {"scenegrab", "scenegrab " SG_PROJECT_VERSION "\n"}};
    for (const auto& c : cases) {
        sg::test::RunOptions options;
        options.env["DISPLAY"] = "";  // needs no display
        options.env["QT_QPA_PLATFORM"] = "xcb";
        const auto r = sg::test::RunProgram(std::string(SG_BIN_DIR) + "/" + c.program, {"--version"}, options);
        EXPECT_EQ(r.exitCode, 0) << c.program << r.err;
        EXPECT_EQ(r.out, c.expected);
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
