/*
 * Writes the content to a temporary file beside the target and swaps it in by a rename as the last
 * step. One failure text is carried through the steps: once it is set, the later steps are
 * skipped, except for the close and the removal of the temporary file.
 */
#include "review/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "state/StepError.h"

namespace sg::review {
namespace {

std::string Reason() { return std::strerror(errno); }

} // namespace

void ReplaceFile(const std::string& path, std::string_view content) {
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    // mkstemp overwrites the six X in place, so it needs a writable, terminated array and not path
    // itself.
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // with the final NUL
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw sg::StepError("Writing " + path + " failed: " + Reason());
    const std::string tempPath = temp.data();

    std::string failure;
    const char* data = content.data();
    std::size_t left = content.size();
    while (failure.empty() && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A signal came before any byte was written, so the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? Reason() : "nothing written";
            break;
        }
        // write may take only part: after 4096 of 10000 bytes, the next round starts at offset
        // 4096 with 5904 left.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // A file others may read, as any file the program writes.
    if (failure.empty() && ::fchmod(fd, 0644) != 0) failure = Reason();
    // Must come before the rename, or a crash could leave the new name on data not yet on disk.
    if (failure.empty() && ::fsync(fd) != 0) failure = Reason();
    // Closes after a failure too, but keeps the earlier reason.
    if (::close(fd) != 0 && failure.empty()) failure = Reason();
    if (failure.empty() && ::rename(tempPath.c_str(), path.c_str()) != 0) failure = Reason();
    if (!failure.empty()) {
        ::unlink(tempPath.c_str());
        throw sg::StepError("Writing " + path + " failed: " + failure);
    }
}

} // namespace sg::review
