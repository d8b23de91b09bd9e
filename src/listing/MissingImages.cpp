/*
 * Checks a range of listing items against the files in the working folder and words the outcome
 * for the user. MissingImages gives increasing indexes, the form IndexRangesText needs to join
 * neighbours.
 */
#include "listing/MissingImages.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "listing/PlainFileName.h"

namespace sg::listing {
std::uintmax_t PresentImageSize(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // On failure file_size returns the largest possible value, which would pass for a present
    // image.
    return ec ? 0 : size;
}

bool ImagePresent(const std::string& path) { return PresentImageSize(path) != 0; }

std::vector<int> MissingImages(const std::string& folder, const std::vector<std::string>& names, int first,
                               int last) {
    std::vector<int> missing;
    // Indexes below 1 are skipped, and a `last` below the start gives an empty list.
    for (int index = std::max(first, 1); index <= last; ++index) {
        const bool named = static_cast<std::size_t>(index) <= names.size();
        const std::string& name = named ? names[static_cast<std::size_t>(index) - 1] : std::string();
        // The order matters: the name is checked before it is joined to the folder, so no path
        // outside it is looked up.
        if (!named || !IsPlainFileName(name) || !ImagePresent(folder + name)) missing.push_back(index);
    }
    return missing;
}

std::string MissingBeforeResumeText(int missing, int resumeIndex) {
    if (missing <= 0) return {};
    return std::to_string(missing) + (missing == 1 ? " image before item " : " images before item ") +
           std::to_string(resumeIndex) + (missing == 1 ? " is missing" : " are missing");
}

std::string IndexRangesText(const std::vector<int>& indexes) {
    std::string text;
    for (std::size_t i = 0; i < indexes.size();) {
        // j runs to the end of the consecutive run: 9,10 gives "9-10", a lone 7 just "7".
        std::size_t j = i;
        while (j + 1 < indexes.size() && indexes[j + 1] == indexes[j] + 1) ++j;
        if (!text.empty()) text += ',';
        text += std::to_string(indexes[i]);
        if (j > i) text += '-' + std::to_string(indexes[j]);
        i = j + 1;
    }
    return text;
}

} // namespace sg::listing
