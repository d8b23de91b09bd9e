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
        if (errno == ELOOP) throw StepError("The lock file " + path_ + " is a symbolic link; remove it");
        return;  // cannot be made: not held
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw StepError("The lock file " + path_ + " is not a plain file; remove it");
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
    // The holder's id, written in place: the lock file must stay the one file
    // every run locks. Should it fail, only the id is missing.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const int out = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (out >= 0) {
        if (::write(out, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) {
        }
        ::close(out);
    }
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    // No stale id for whoever takes the lock next and is asked about meanwhile.
    const int out = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (out >= 0) ::close(out);
    ::close(fd_);  // releases the lock
}

} // namespace sg
