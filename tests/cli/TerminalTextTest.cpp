// Control characters of outside text never reach the terminal raw.
#include "cli/TerminalText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/ConsoleWindow.h"

namespace {

using sg::cli::TerminalText;

TEST(TerminalText, ControlsEscapedPrintableUtf8Kept) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"image/jpeg", "image/jpeg"},
        {"text/html\x1b]0;owned\x07", "text/html\\x1b]0;owned\\x07"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"tab\tcr\rlf\ndel\x7f", "tab\\x09cr\\x0dlf\\x0adel\\x7f"},
        {"Все загружено, блин", "Все загружено, блин"},
        {"ü — 日本 😀", "ü — 日本 😀"},
        {"csi\xc2\x9b" "2J", "csi\\xc2\\x9b2J"},        // U+009B, the one-character CSI
        {"raw\x9b" "2J", "raw\\x9b2J"},                 // the same byte alone: not UTF-8
        {"cut\xd0", "cut\\xd0"},                        // a sequence cut short
        {"over\xc0\xaf", "over\\xc0\\xaf"},             // an overlong form
        {"back\\x1b", "back\\x1b"},                     // a backslash is text
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalText(c.in), c.out) << c.out;
}

TEST(TerminalText, TheConsoleWindowPrintsNoEscapeSequence) {
    std::ostringstream err;
    sg::cli::ConsoleWindow window(err);
    window.SetStatusText(2, "The answer of http://x.test/a is not a JPEG image (text/html\x1b]0;owned\x07)");
    window.Message("Item 3: \x1b[2J\nsecond \x1b[31mline", sg::MsgIcon::Warning, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
    window.ShowWait("Archive busy \x1b[5m", 3);
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\x07'), std::string::npos) << err.str();
    EXPECT_EQ(err.str(),
              "The answer of http://x.test/a is not a JPEG image (text/html\\x1b]0;owned\\x07)\n"
              "Item 3: \\x1b[2J\n  second \\x1b[31mline\nArchive busy \\x1b[5m\n");
}

} // namespace
