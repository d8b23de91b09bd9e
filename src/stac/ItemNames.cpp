/*
 * Turns item ids into plain file names: one character test serves both the strict check of an id
 * and the stem that replaces what fails it, while repeated names follow the listing's rule.
 */
#include "stac/ItemNames.h"

#include "listing/DistinctNames.h"

namespace sg::stac {
namespace {

bool IsSafeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

} // namespace

std::string_view ExtensionOf(ImageFormat format) { return format == ImageFormat::Png ? ".png" : ".jpg"; }

bool IsSafeItemId(std::string_view id) {
    if (id.empty()) return false;
    for (const char c : id) {
        if (!IsSafeCharacter(c)) return false;
    }
    return true;
}

std::string ImageStem(std::string_view id, std::size_t position) {
    if (id.empty()) return "item-" + std::to_string(position);
    std::string stem(id);
    for (char& c : stem) {
        if (!IsSafeCharacter(c)) c = '_';
    }
    // Comes after the replacement, so ".." turns into "_." and cannot name a parent directory.
    if (stem[0] == '.') stem[0] = '_';
    return stem;
}

void MakeImageNamesDistinct(std::vector<std::string>& names) { sg::listing::MakeNamesDistinct(names); }

} // namespace sg::stac
