// A pipe or a device where the programs expect one of their files: the state
// helpers never wait on it, and say what stands there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "state/FileSize.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"
#include "state/WholeFile.h"
#include "support/TempDir.h"
#include "support/TextHas.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs `call` on a FIFO that nobody has open. Should the call block, the
// FIFO is opened at its other end after three seconds, so that a faulty call
// returns and fails the test instead of hanging it. Gives how long it took.
Clock::duration OnAnUnopenedFifo(const std::string& fifo, const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::thread unblock([&] {
        const auto until = Clock::now() + std::chrono::seconds(3);
        while (!done && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (writer >= 0) ::close(writer);
        if (reader >= 0) ::close(reader);
    });
    const auto start = Clock::now();
    call();
    const auto took = Clock::now() - start;
    done = true;
    unblock.join();
    return took;
}

std::string Message(const std::function<void()>& call) {
    try {
        call();
    } catch (const sg::StepError& e) {
        return e.what();
    }
    return "(no error)";
}

using sg::test::Has;

TEST(SpecialFiles, APipeAtTheNameIsNeverWaitedFor) {
    sg::test::TempDir dir;
    const std::string fifo = dir.file("scene.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string named = "\"" + fifo + "\"";

    struct Case {
        const char* what;
        std::function<std::string()> call;  // what it said
        const char* says;
    };
    const Case cases[] = {
        {"its size", [&] { return Message([&] { sg::FileSize(fifo); }); }, "is a pipe (FIFO), not a file"},
        {"whether it exists", [&] {
             sg::FileChannels files;
             return std::string(sg::FileExists(files, fifo) ? "exists" : "absent");
         }, "exists"},
        {"its whole content", [&] { return std::string(sg::ReadWholeFile(fifo) ? "read" : "nothing"); }, "nothing"},
        {"replaced", [&] { return Message([&] { sg::ReplaceFile(fifo, "jpeg"); }); }, "it is a pipe (FIFO), not a file"},
        {"replaced and synced",
         [&] { return Message([&] { sg::ReplaceFile(fifo, "jpeg", sg::ReplaceOptions::Synced()); }); },
         "it is a pipe (FIFO), not a file"},
        {"written on a channel", [&] {
             return Message([&] {
                 sg::FileChannels files;
                 files.OpenForWriting(2, fifo);
                 files.WriteBytes(2, "jpeg");
                 files.Close(2);
             });
         }, "it is a pipe (FIFO), not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string said;
        const auto took = OnAnUnopenedFifo(fifo, [&] { said = c.call(); });
        EXPECT_LT(took, std::chrono::seconds(1)) << "waited on the pipe";
        EXPECT_TRUE(Has(said, c.says)) << said;
        if (said.find('"') != std::string::npos) {
            EXPECT_TRUE(Has(said, named)) << said;
        }
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

// A device: its size is no file's size; a file that must reach the disk is
// refused there, while a plain write still goes to the device in place.
TEST(SpecialFiles, ADeviceAtTheNameHasNoSizeAndTakesNoSyncedFile) {
    sg::test::TempDir dir;
    fs::create_symlink("/dev/null", dir.path() / "scene.jpg");
    const std::string path = dir.file("scene.jpg");
    EXPECT_EQ(Message([&] { sg::FileSize(path); }), "\"" + path + "\" is a character device, not a file");
    EXPECT_THROW(sg::FileSize(path), sg::NotAPlainFile);
    EXPECT_EQ(sg::ReadWholeFile("/dev/null"), std::nullopt);
    const std::string synced = Message([] { sg::ReplaceFile("/dev/null", "x", sg::ReplaceOptions::Synced()); });
    EXPECT_TRUE(Has(synced, "\"/dev/null\"") && Has(synced, "a character device")) << synced;
    EXPECT_NO_THROW(sg::ReplaceFile("/dev/null", "discarded"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

} // namespace
