/*
 * Queries a file's size through the non-throwing std::filesystem call and turns a failure into
 * either a StepError or 0.
 */
#include "state/FileSize.h"

#include <filesystem>
#include <system_error>

#include "state/StepError.h"

namespace sg {

std::uintmax_t FileSize(const std::string& path) {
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
