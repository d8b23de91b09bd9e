/*
 * Starts real programs through QtProgramStarter and judges the result by the files they leave and
 * by the returned flag. A detached program finishes in its own time, so AppearsWithin polls for
 * its file.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <filesystem>

#include "support/TempDir.h"
#include "ui/dialogs/ProgramStarter.h"

namespace {

bool AppearsWithin(const std::filesystem::path& p, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (std::filesystem::exists(p)) return true;
        QThread::msleep(20);
    }
    // One last look counts a file that appeared during the final sleep.
    return std::filesystem::exists(p);
}

TEST(QtProgramStarter, ArgumentReachesTheProgramUnsplitAndUninterpreted) {
    sg::test::TempDir dir;
    // Blanks, a semicolon and $(...) would be split or run by a shell.
    const std::string name = "a b; touch injected $(echo x)";
    sg::ui::QtProgramStarter starter;
    ASSERT_TRUE(starter.StartDetached("touch", {dir.file(name)}));
    EXPECT_TRUE(AppearsWithin(dir.path() / name, 60000));
    // A shell would run `touch injected` after the semicolon, so neither this folder nor the
    // current one may hold that file.
    EXPECT_FALSE(dir.exists("injected"));
    EXPECT_FALSE(std::filesystem::exists("injected"));
}

TEST(QtProgramStarter, MissingProgramGivesFalse) {
    sg::ui::QtProgramStarter starter;
    EXPECT_FALSE(starter.StartDetached("/nonexistent/scenegrab-no-such-browser", {"http://example.org"}));
}

} // namespace
