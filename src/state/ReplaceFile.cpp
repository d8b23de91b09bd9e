#include "state/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "state/FileSize.h"
#include "state/StepError.h"

namespace sg {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

[[noreturn]] void CannotOpen(const std::string& path, int err) {
    throw StepError("Cannot open the file \"" + path + "\" for writing: " + ErrnoText(err));
}

// The folder part of a path with its closing '/', or "" for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a chain of links at `path` ends; `path` itself when it is no link.
std::string LinkEnd(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buffer[4096];
        const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return path;
        const std::string to(buffer, static_cast<std::size_t>(n));
        path = to.front() == '/' ? to : FolderOf(path) + to;
    }
    CannotOpen(path, ELOOP);
}

} // namespace

FileReplacement::FileReplacement(std::string path, ReplaceOptions options)
    : path_(std::move(path)), options_(options) {
    std::optional<mode_t> mode = options_.mode;
    struct stat st {};
    if (options_.followLinks && ::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A name the user gave for a device, a pipe or a socket (/dev/stdout,
        // /proc/self/fd/1): written in place, through its links.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) CannotOpen(path_, errno);
        return;
    }
    target_ = options_.followLinks ? LinkEnd(path_) : path_;
    if (::lstat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) CannotOpen(path_, EISDIR);
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
            // A pipe or socket of the program's own files would hold the
            // writer until someone reads it, and a file that must reach the
            // disk (sync) cannot be a device: refused at once, naming it.
            if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || options_.sync) {
                throw NotAPlainFile("Cannot open the file \"" + path_ + "\" for writing: it is " +
                                    SpecialFileKind(st.st_mode) + ", not a file");
            }
            // Nothing to replace: a device is written in place, opened
            // without waiting for it.
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0) CannotOpen(path_, errno);
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
            return;
        }
        if (S_ISREG(st.st_mode) && !mode) mode = st.st_mode & 0777;
    }
    const std::size_t slash = target_.rfind('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (name.empty()) CannotOpen(path_, EISDIR);
    // Hidden, and short enough to stay a valid name whatever the name's length.
    // What stands there is a leftover of a write that was cut short (or a
    // planted link): it goes, and the file is made anew, never through a link.
    // Where a file is only ever created (never replaced), writers may race for
    // it: each has a temporary name of its own.
    const std::string own = options_.keepExisting ? "." + std::to_string(::getpid()) : std::string();
    temp_ = FolderOf(target_) + "." + name.substr(0, 200) + own + ".part";
    if (::unlink(temp_.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) {
        const int err = errno;
        temp_.clear();
        CannotOpen(path_, err);
    }
    // A mode asked for holds from the start: a private file is never readable by others.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 options_.mode ? *options_.mode : 0666);
    if (fd_ < 0) {
        const int err = errno;
        temp_.clear();  // not ours: left alone
        CannotOpen(path_, err);
    }
    struct stat made {};
    if (::fstat(fd_, &made) == 0) madeInode_ = made.st_ino, madeDevice_ = made.st_dev;
    if (mode && ::fchmod(fd_, *mode) != 0 && options_.mode) {
        const int err = errno;
        Discard();
        CannotOpen(path_, err);
    }
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Fail(int err) {
    Discard();
    throw StepError("Cannot write the file \"" + path_ + "\": " + ErrnoText(err));
}

void FileReplacement::Write(std::string_view bytes) {
    if (fd_ < 0) Fail(EBADF);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(n < 0 ? errno : EIO);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

Placed FileReplacement::Commit() {
    if (fd_ < 0) Fail(EBADF);
    if (!temp_.empty() && options_.sync && ::fsync(fd_) != 0) Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
    if (temp_.empty()) return Placed::Written;
    const std::string temp = std::move(temp_);
    temp_.clear();
    // Another writer of the same name may have taken the temporary name
    // meanwhile: only this file is put in place.
    struct stat there {};
    if (::lstat(temp.c_str(), &there) != 0 || there.st_ino != madeInode_ || there.st_dev != madeDevice_) {
        Fail(EBUSY);
    }
    if (options_.keepExisting) {
        // link(2) never replaces: a file that got there first stays.
        const bool linked = ::link(temp.c_str(), target_.c_str()) == 0;
        const int err = errno;
        ::unlink(temp.c_str());
        if (linked) return Placed::Written;
        if (err == EEXIST) return Placed::AlreadyThere;
        Fail(err);
    }
    if (::rename(temp.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(err);
    }
    return Placed::Written;
}

void FileReplacement::Discard() noexcept {
    struct stat there {};
    if (!temp_.empty() && ::lstat(temp_.c_str(), &there) == 0 && there.st_ino == madeInode_ &&
        there.st_dev == madeDevice_) {
        ::unlink(temp_.c_str());
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    temp_.clear();
}

Placed ReplaceFile(const std::string& path, std::string_view content, ReplaceOptions options) {
    FileReplacement file(path, options);
    file.Write(content);
    return file.Commit();
}

} // namespace sg
