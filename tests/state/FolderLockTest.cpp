// One run per working folder: the advisory lock on ".scenegrab.lock".
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "state/FolderLock.h"
#include "support/TempDir.h"

namespace {

using sg::FolderInUse;
using sg::FolderLock;
namespace fs = std::filesystem;

// A child process that takes the folder's lock and holds it until it is
// killed; the constructor returns once the child holds it.
class HoldingProcess {
public:
    // Uses the pipe as a handshake: the child writes one byte after its lock attempt, and the
    // parent blocks in read until it arrives. The parent closes its own write end first; otherwise
    // a child that ended without writing would leave the read waiting forever instead of giving
    // end of file, with held_ still false.
    explicit HoldingProcess(const std::string& folder) {
        int ready[2];
        // Without a pipe there is no child: pid_ stays -1 and Held() is false, which the tests
        // assert on before going further.
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            FolderLock lock(folder);
            const char held = lock.Held() ? 'y' : 'n';
            if (::write(ready[1], &held, 1) != 1) _exit(2);
            // The scope is never left, so the destructor of lock does not run and only the death
            // of the process frees the folder.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 0;
        if (::read(ready[0], &held, 1) == 1) held_ = held == 'y';
        ::close(ready[0]);
    }
    ~HoldingProcess() { Kill(); }
    // Waiting after the signal matters twice: it reaps the child, and it returns only when the
    // child is gone and its descriptors are closed. Resetting pid_ turns a later call, such as the
    // destructor's after an explicit Kill, into a no-op.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t Pid() const { return pid_; }
    bool Held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(FolderLock, AnotherProcessIsRefusedAtOnceNamingTheHolderUntilItDies) {
    sg::test::TempDir work;
    HoldingProcess holder(work.path().string());
    ASSERT_TRUE(holder.Held());
    try {
        FolderLock second(work.folder());
        FAIL() << "a second lock of the folder was taken";
    } catch (const FolderInUse& e) {
        EXPECT_EQ(e.Holder(), holder.Pid());
        const std::string text = e.what();
        EXPECT_NE(text.find("in use"), std::string::npos) << text;
        EXPECT_NE(text.find("(process " + std::to_string(holder.Pid()) + ")"), std::string::npos) << text;
        EXPECT_NE(text.find(work.folder()), std::string::npos) << text;
    }
    // kill -9: the lock goes with the process, at once.
    holder.Kill();
    FolderLock after(work.folder());
    EXPECT_TRUE(after.Held());
    // The new holder's pid and a newline have replaced whatever the killed process left in the
    // file.
    EXPECT_EQ(work.read(sg::kRunLockFileName), std::to_string(::getpid()) + "\n");
}

TEST(FolderLock, HeldPerOpenFileSoASecondLockInOneProcessIsRefusedToo) {
    sg::test::TempDir work;
    {
        FolderLock first(work.folder());
        ASSERT_TRUE(first.Held());
        // A lock owned by the process as a whole would be granted again here; one owned by the
        // open file is not.
        EXPECT_THROW(FolderLock second(work.path().string()), FolderInUse);
        // Another folder is another lock.
        sg::test::TempDir other;
        EXPECT_TRUE(FolderLock(other.folder()).Held());
    }
    EXPECT_TRUE(FolderLock(work.folder()).Held());  // released with the first
}

TEST(FolderLock, WaitingTakesItOnceTheHolderHasGone) {
    sg::test::TempDir work;
    std::optional<HoldingProcess> holder(std::in_place, work.folder());
    ASSERT_TRUE(holder->Held());
    // The kill has to come from a third process, because this one is blocked in the constructor
    // below. The killed holder stays a zombie until its destructor waits for it, but its
    // descriptors close at death, and that is enough to free the lock.
    const pid_t killer = ::fork();
    if (killer == 0) {
        ::usleep(200 * 1000);
        ::kill(holder->Pid(), SIGKILL);
        // Ends the child here; otherwise it would run the rest of the test as well.
        _exit(0);
    }
    FolderLock waited(work.folder(), sg::kRunLockFileName, FolderLock::Wait::UntilFree);
    EXPECT_TRUE(waited.Held());
    ::waitpid(killer, nullptr, 0);
}

TEST(FolderLock, ALinkAtTheLockFileIsNeitherFollowedNorTaken) {
    sg::test::TempDir work;
    sg::test::TempDir outside;
    outside.write("authorized_keys", "precious");
    std::filesystem::create_symlink(outside.path() / "authorized_keys", work.path() / sg::kRunLockFileName);
    EXPECT_THROW(FolderLock lock(work.folder()), sg::StepError);
    EXPECT_EQ(outside.read("authorized_keys"), "precious");
}

TEST(FolderLock, AFolderWhereNoLockFileCanBeMadeIsNotLocked) {
    // No exception in this case: a caller that needs the lock has to ask Held().
    const FolderLock lock("/nonexistent-folder-for-the-lock-test/");
    EXPECT_FALSE(lock.Held());
}

// Whatever stands at the lock's name that is not a plain file of one name
// keeps every run from the folder, naming the lock file, and is left as it was.
TEST(FolderLock, ALockFileThatIsNoPlainFileOfOneNameRefusesTheRun) {
    struct Case {
        const char* what;
        std::function<void(sg::test::TempDir& work, sg::test::TempDir& outside)> plant;
        const char* named;
    };
    const Case cases[] = {
        {"a folder", [](auto& work, auto&) { fs::create_directory(work.path() / sg::kRunLockFileName); }, "folder"},
        {"a FIFO", [](auto& work, auto&) { ASSERT_EQ(::mkfifo(work.file(sg::kRunLockFileName).c_str(), 0600), 0); },
         "not a plain file"},
        {"a hard link",
         [](auto& work, auto& outside) {
             fs::create_hard_link(outside.path() / "authorized_keys", work.path() / sg::kRunLockFileName);
         },
         "hard link"},
        {"a link to a folder",
         [](auto& work, auto& outside) { fs::create_directory_symlink(outside.path(), work.path() / sg::kRunLockFileName); },
         "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sg::test::TempDir work;
        sg::test::TempDir outside;
        outside.write("authorized_keys", "precious");
        c.plant(work, outside);
        for (int run = 0; run < 2; ++run) {  // never once held, so never by two
            try {
                FolderLock lock(work.folder());
                ADD_FAILURE() << "the lock was taken, held " << lock.Held();
            } catch (const sg::StepError& e) {
                const std::string text = e.what();
                EXPECT_NE(text.find(work.file(sg::kRunLockFileName)), std::string::npos) << text;
                EXPECT_NE(text.find(c.named), std::string::npos) << text;
            }
        }
        EXPECT_EQ(outside.read("authorized_keys"), "precious");
    }
}

// The id goes in without O_TRUNC: an earlier holder's longer id is cut to the
// new one, and the content is emptied again when the lock goes.
TEST(FolderLock, TheHoldersIdReplacesALongerOneAndGoesWithTheLock) {
    sg::test::TempDir work;
    work.write(sg::kRunLockFileName, "123456789012345\n");
    {
        FolderLock lock(work.folder());
        ASSERT_TRUE(lock.Held());
        EXPECT_EQ(work.read(sg::kRunLockFileName), std::to_string(::getpid()) + "\n");
    }
    EXPECT_EQ(work.read(sg::kRunLockFileName), "");
}

} // namespace
