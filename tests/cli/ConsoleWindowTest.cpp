#include "cli/ConsoleWindow.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using sg::cli::ConsoleWindow;

// Setting and reading boxes writes nothing to the stream. The text " 2x" comes back with its blank
// and its letter, so the box neither trims nor checks what it is given.
TEST(ConsoleWindow, StartsLikeTheMainWindow) {
    std::ostringstream err;
    ConsoleWindow window(err);
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::To), "");
    EXPECT_EQ(window.ServerText(), "undetermined");
    EXPECT_EQ(window.GatewayVerCaption(), "EOS Gateway Ver: ");
    EXPECT_FALSE(window.PreviewTicked());
    window.SelectServer(1);
    EXPECT_EQ(window.ServerText(), "DLR");
    window.SetText(sg::listing::ListingBox::From, " 2x");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), " 2x");
    EXPECT_EQ(err.str(), "");
}

TEST(ConsoleWindow, MessagesAndPanel2AreLinesOnStandardError) {
    std::ostringstream err;
    ConsoleWindow window(err);
    // No one is asked: the result equals the last argument, Ok here and No for the question below,
    // so a batch can't hang on a message.
    EXPECT_EQ(window.Message("first\nsecond", sg::MsgIcon::Critical, sg::MsgButtons::Ok, sg::MsgAnswer::Ok),
              sg::MsgAnswer::Ok);
    EXPECT_EQ(window.Message("Sure?", sg::MsgIcon::None, sg::MsgButtons::YesNo, sg::MsgAnswer::No), sg::MsgAnswer::No);
    // Of the three panels only number 2 reaches the stream; the texts for 1 and 3 leave no trace
    // in it.
    window.SetStatusText(1, "Current operation");
    window.SetStatusText(2, "URLs Collected: 3");
    window.SetStatusText(3, "7");
    window.SetCountCaption("1 of 3");
    EXPECT_EQ(err.str(), "first\n  second\nSure?\nURLs Collected: 3\n");
    EXPECT_EQ(window.CountCaption(), "1 of 3");

    // The caption is kept from the start but written only once echoing is on. The earlier "1 of 3"
    // isn't made up for afterwards.
    window.SetEchoCountCaption(true);
    window.SetCountCaption("2 of 3");
    EXPECT_EQ(err.str(), "first\n  second\nSure?\nURLs Collected: 3\n2 of 3\n");
}

TEST(ConsoleWindow, MessageOfSeveralLinesKeepsThemIndentedUnderItsFirst) {
    // Later lines are indented by two blanks, a CR before the line break goes, and empty lines are
    // dropped, a trailing one included. An empty message still gives one line break.
    const std::pair<std::string, std::string> cases[] = {
        {"2 images could not be fetched:\n1 a.jpg: HTTP 500\n2 b.jpg: cut short",
         "2 images could not be fetched:\n  1 a.jpg: HTTP 500\n  2 b.jpg: cut short\n"},
        {"CR LF\r\nbetween\r\n", "CR LF\n  between\n"},
        {"empty lines\n\n\ndropped", "empty lines\n  dropped\n"},
        {"", "\n"},
    };
    for (const auto& [text, lines] : cases) {
        std::ostringstream err;
        ConsoleWindow window(err);
        window.Message(text, sg::MsgIcon::Warning, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
        EXPECT_EQ(err.str(), lines) << text;
    }
}

TEST(ConsoleWindow, RepeatedProgressTextIsWrittenOnce) {
    std::ostringstream err;
    ConsoleWindow window(err);
    window.SetEchoCountCaption(true);
    // A thousand equal calls give one line. The comparison is with the latest text only, so the
    // same words are written again once "Browse Complete..." has come between. Messages are
    // exempt: "same" appears twice.
    for (int pass = 0; pass < 1000; ++pass) window.SetStatusText(2, "Browse in progress...for a.jpg");
    window.SetStatusText(2, "Browse Complete...");
    window.SetStatusText(2, "Browse in progress...for a.jpg");
    window.SetCountCaption("1 of 3");
    window.SetCountCaption("1 of 3");
    window.Message("same", sg::MsgIcon::None, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
    window.Message("same", sg::MsgIcon::None, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
    EXPECT_EQ(err.str(),
              "Browse in progress...for a.jpg\nBrowse Complete...\nBrowse in progress...for a.jpg\n1 of 3\n"
              "same\nsame\n");
}

TEST(ConsoleWindow, AWaitIsOneLineAndTheProgressBarTextALineOfItsOwn) {
    std::ostringstream err;
    sg::cli::ConsoleWindow window(err);
    // Five calls of one countdown leave only the line for 15 s. The second wait has another text
    // and gets its own line, while its call with 0 left adds none.
    for (int left : {15, 14, 13, 1, 0}) window.ShowWait("Server not reachable — trying again in " + std::to_string(left) + " s", left);
    window.ShowWait("Gateway busy — asking again in 1 s", 1);
    window.ShowWait("Gateway busy — asking again now", 0);
    window.SetProgressText("2 of 5 — about 1 min left");
    window.SetProgressText("2 of 5 — about 1 min left");
    EXPECT_EQ(err.str(),
              "Server not reachable — trying again in 15 s\n"
              "Gateway busy — asking again in 1 s\n"
              "2 of 5 — about 1 min left\n");
}

TEST(ConsoleWindow, TheSameWaitAgainIsALineAgain) {
    // A server still not reachable after one wait of 15 s is waited for once more.
    std::ostringstream err;
    sg::cli::ConsoleWindow window(err);
    for (int wait = 0; wait < 2; ++wait) {
        // The call with 0 left ends a wait, so the next call with 15 starts a new one and is
        // written although its text equals the last line.
        for (int left : {15, 14, 1, 0}) window.ShowWait("Server not reachable — trying again in " + std::to_string(left) + " s", left);
    }
    window.SetStatusText(2, "Server not reachable — trying again in 15 s");  // not a wait: repeated, so not written
    EXPECT_EQ(err.str(),
              "Server not reachable — trying again in 15 s\n"
              "Server not reachable — trying again in 15 s\n");
}

TEST(ConsoleWindow, FolderChooserReportsTheCommandLineFolder) {
    std::ostringstream err;
    // The folder given at construction is the answer, whatever start folder the caller proposes.
    // Without one the result is empty, as if the user had cancelled, and so is that of the file
    // chooser.
    ConsoleWindow with(err, std::string("/data/run"));
    EXPECT_EQ(with.ChooseFolder("Choose working folder", "/old/"), "/data/run");
    ConsoleWindow without(err);
    EXPECT_FALSE(without.ChooseFolder("Choose working folder", "/old/"));
    EXPECT_FALSE(without.ChooseOpenFile("*.query"));
}

} // namespace
