#include "state/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "state/FolderPath.h"

namespace sg {
namespace {

std::string InUseText(const std::string& folder, long holder) {
    return "The working folder " + folder + " is in use by another run of Scenegrab (process " +
           (holder > 0 ? std::to_string(holder) : std::string("unknown")) +
           "). Nothing was changed; try again when that run has ended.";
}

// The process id the holder wrote into the lock file; 0 when there is none yet.
long HolderOf(int fd) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        if (n > 0) {
            const long pid = std::strtol(text, nullptr, 10);
            if (pid > 0) return pid;
        }
        // The holder has just taken the lock and not yet written its id.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

} // namespace

FolderInUse::FolderInUse(const std::string& folder, long holder)
    : StepError(InUseText(folder, holder)), holder_(holder) {}

FolderLock::FolderLock(const std::string& folder, const std::string& name, Wait wait)
    : path_(WithSeparator(folder) + name) {
    // The lock is held on a descriptor open for reading only, so that no file
    // stays open for writing through the run (a file system can then still be
    // made read-only under it). Never through a link; O_NONBLOCK so that a
    // FIFO planted there does not block.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) throw StepError("The lock file " + path_ + " is a symbolic link; remove it");
        // Something the lock file cannot be stands at its name (a folder, or a
        // file that cannot be opened): no run could lock the folder, so none starts.
        struct stat there {};
        if (::lstat(path_.c_str(), &there) == 0) {
            throw StepError("The lock file " + path_ + (S_ISDIR(there.st_mode) ? " is a folder" : " cannot be opened") +
                            "; remove it (" + std::strerror(err) + ")");
        }
        return;  // cannot be made (a read-only folder, a full disk): not held
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw StepError("The lock file " + path_ + " is not a plain file; remove it");
    }
    // A second name of the same file: writing the holder's id would change a
    // file elsewhere, and another run could lock the folder by the other name.
    if (st.st_nlink != 1) {
        ::close(fd);
        throw StepError("The lock file " + path_ + " has " + std::to_string(st.st_nlink) +
                        " names (a hard link); remove it");
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0)) == 0) break;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            const long holder = HolderOf(fd);
            ::close(fd);
            throw FolderInUse(WithSeparator(folder), holder);
        }
        ::close(fd);  // a file system without locks: not held
        return;
    }
    fd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    // The holder's id, written in place: the lock file must stay the one file
    // every run locks. Should it fail, only the id is missing.
    WriteContent(std::to_string(::getpid()) + "\n");
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    // No stale id for whoever takes the lock next and is asked about meanwhile.
    WriteContent("");
    ::close(fd_);  // releases the lock
}

void FolderLock::WriteContent(const std::string& text) const {
    // Opened without O_TRUNC, and cut to the text's length only once it is
    // known to be the locked file with no other name: a file linked or moved
    // to the lock's name meanwhile is never cut.
    const int out = ::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (out < 0) return;
    struct stat st {};
    if (::fstat(out, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_dev == device_ &&
        st.st_ino == inode_) {
        if (text.empty() || ::pwrite(out, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
            if (::ftruncate(out, static_cast<off_t>(text.size())) != 0) {
                // Only a longer id of an earlier holder is left behind the text.
            }
        }
    }
    ::close(out);
}

} // namespace sg
