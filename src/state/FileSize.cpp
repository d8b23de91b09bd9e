#include "state/FileSize.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace sg {

std::string SpecialFileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISREG(mode) || S_ISDIR(mode)) return "";
    return "no plain file";
}

std::uintmax_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        const std::string kind = SpecialFileKind(st.st_mode);
        if (!kind.empty()) throw NotAPlainFile("\"" + path + "\" is " + kind + ", not a file");
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw StepError("Cannot read the size of \"" + path + "\": " + ec.message());
    return size;
}

std::uintmax_t FileSizeOrZero(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // On failure size holds the largest uintmax_t value, so ec must decide.
    return ec ? 0 : size;
}

} // namespace sg
