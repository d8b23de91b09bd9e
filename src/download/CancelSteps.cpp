/*
 * Closes the file channels and removes the two page files, ignoring deletion errors.
 */
#include "download/CancelSteps.h"

#include <filesystem>
#include <system_error>

#include "download/BatchTexts.h"
#include "state/FileChannels.h"

namespace sg::download {
namespace {

void DeleteQuietly(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file(path);
    // The link itself is examined, not its target: a real folder is kept, even an empty one that
    // remove would delete, while a link to a folder is removed.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) return;
    std::filesystem::remove(file, ec);
}

} // namespace

void DeletePageFiles(const std::string& folder) {
    DeleteQuietly(folder + texts::kPageFile);
    DeleteQuietly(folder + texts::kLinesFile);
}

void CancelSteps(FileChannels& files, const std::string& workFolder) {
    files.CloseAll();
    if (workFolder.empty()) return;
    DeletePageFiles(workFolder);
}

} // namespace sg::download
