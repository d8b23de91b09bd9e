// SIGINT and SIGTERM in the desktop program: a signal closes the windows as
// their close boxes would, so a running batch stops and its report says it
// was interrupted; a second signal finds the default action again.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <csignal>

#include "ui/dialogs/LoginPropDialog.h"
#include "ui/main/TerminationSignals.h"
#include "ui/WindowRig.h"

namespace {

bool HasDefaultAction(int signalNumber) {
    struct sigaction now {};
    sigaction(signalNumber, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

class SignalRig : public sg::test::ListingFolderRig {
public:
    SignalRig() { work.write("first.txt", "page"); }
};

class TerminationSignalDuringABatch : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalDuringABatch, ClosesTheWindowsAndTheRunWritesItsReport) {
    const int signalNumber = GetParam();
    SignalRig rig;
    auto& window = rig.OpenAndChooseFolder();
    rig.dialogs.messages.clear();
    QAction* login = window.findChild<QAction*>("mnuLoginProp");
    ASSERT_NE(login, nullptr);
    login->trigger();
    ASSERT_NE(window.LoginDialog(), nullptr);
    QPointer<sg::ui::LoginPropDialog> dialog = window.LoginDialog();
    ASSERT_TRUE(dialog->isVisible());

    sg::ui::TerminationSignals terminations;
    QSignalSpy arrived(&terminations, &sg::ui::TerminationSignals::arrived);
    ASSERT_FALSE(HasDefaultAction(signalNumber));
    rig.browser.title = "loading";
    int titlesAtSignal = -1;
    rig.browser.onTitle = [&] {
        if (titlesAtSignal >= 0) return;
        titlesAtSignal = rig.browser.count("Title");
        std::raise(signalNumber);  // during a poll of the first item
    };

    rig.Button("cmdBegin")->click();

    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toInt(), signalNumber);
    EXPECT_EQ(terminations.Received(), signalNumber);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(rig.browser.count("Title"), titlesAtSignal);  // no poll after the signal
    EXPECT_FALSE(window.OperationRunning());
    EXPECT_TRUE(rig.dialogs.messages.empty());
    ASSERT_TRUE(rig.work.exists("scenegrab-report.json"));
    EXPECT_NE(rig.work.read("scenegrab-report.json").find("\"ended_by\": \"interrupted\""), std::string::npos)
        << rig.work.read("scenegrab-report.json");
    // A second signal would end the program at once.
    EXPECT_TRUE(HasDefaultAction(signalNumber));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalDuringABatch, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& testCase) { return std::string(testCase.param == SIGINT ? "SIGINT" : "SIGTERM"); });

TEST(TerminationSignals, ThePreviousActionsComeBackWithTheHandling) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    {
        sg::ui::TerminationSignals terminations;
        EXPECT_FALSE(HasDefaultAction(SIGTERM));
        EXPECT_FALSE(HasDefaultAction(SIGINT));
        EXPECT_EQ(terminations.Received(), 0);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
