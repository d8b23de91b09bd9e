/*
 * Finds a folder's search box, preferring the one the catalogue already holds over those in query
 * files. Each query file is read whole and scanned once per key, and a file counts only when all
 * four values are valid. Files are tried in name order until one gives a box.
 */
#include "map/QueryBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "state/WholeFile.h"

namespace sg::map {
namespace {

// Returns a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The value of the line "KEY = value"; the last such line wins, as the Query
// tab's loading does.
std::optional<double> ValueOf(std::string_view text, std::string_view key, double limit) {
    std::optional<double> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Either character ends a line, so "\r\n" yields an extra empty line that matches no key.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        if (line.substr(0, key.size()) == key) {
            const std::string_view rest = Trimmed(line.substr(key.size()));
            // Requiring '=' right after the key keeps out longer names that merely start with it.
            if (!rest.empty() && rest.front() == '=') {
                const std::string_view value = Trimmed(rest.substr(1));
                double number = 0;
                const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
                // The number must fill the whole value: "45.5N" stops at the N and fails. One bad
                // line voids the key, even after a good one.
                if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(number) ||
                    std::fabs(number) > limit) {
                    return std::nullopt;
                }
                found = number;
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return found;
}

} // namespace

std::optional<std::array<double, 4>> ReadQueryBox(std::string_view text) {
    const auto north = ValueOf(text, "NORTH_LATITUDE", 90), south = ValueOf(text, "SOUTH_LATITUDE", 90);
    const auto west = ValueOf(text, "WEST_LONGITUDE", 180), east = ValueOf(text, "EAST_LONGITUDE", 180);
    // West may exceed east, so a box from 170 to -170 passes.
    if (!north || !south || !west || !east || *south > *north) return std::nullopt;
    return std::array<double, 4>{*west, *south, *east, *north};
}

std::optional<FolderBox> SearchBoxOfFolder(const sg::review::SceneCatalogue& catalogue) {
    if (catalogue.searchBox) return FolderBox{*catalogue.searchBox, "the search"};
    if (catalogue.folder.empty()) return std::nullopt;
    std::vector<std::filesystem::path> queries;
    std::error_code ec;
    // The error code replaces exceptions: a folder that cannot be opened just yields no files.
    for (std::filesystem::directory_iterator it(catalogue.folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == ".query" && it->is_regular_file(ec)) queries.push_back(path);
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(queries.begin(), queries.end());
    for (const std::filesystem::path& path : queries) {
        const std::optional<std::string> text = sg::ReadWholeFile(path.string());
        if (!text) continue;
        if (const auto box = ReadQueryBox(*text)) return FolderBox{*box, path.filename().string()};
    }
    return std::nullopt;
}

} // namespace sg::map
