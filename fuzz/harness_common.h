#pragma once
// Shared by the fuzz harnesses and their replay test: the invariant check, the
// scratch folder helpers and a few independent models of the text conventions
// (line reading, replace-all), kept apart from the product code on purpose so
// that the harnesses check it rather than repeat it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sgfuzz {

// A broken invariant: the fuzzer aborts (a crash it reports and saves), the
// replay test throws so that the failing file is named.
struct InvariantBroken : std::logic_error {
    using std::logic_error::logic_error;
};

inline bool& ThrowOnBrokenInvariant() {
    static bool throwIt = false;
    return throwIt;
}

[[noreturn]] inline void Broken(const std::string& what) {
    if (ThrowOnBrokenInvariant()) throw InvariantBroken(what);
    std::fprintf(stderr, "\n*** invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) Broken(what);
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// Removes everything inside `folder`, keeping the folder.
inline void ClearFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

inline std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// True when every name in the folder is one of `allowed`.
inline bool OnlyThese(const std::filesystem::path& folder, const std::set<std::string>& allowed) {
    for (const std::string& name : FileNames(folder)) {
        if (!allowed.count(name)) {
            std::fprintf(stderr, "unexpected file in the working folder: \"%s\"\n", name.c_str());
            return false;
        }
    }
    return true;
}

// Line reading of a whole text: a line ends at CR or CR LF; a lone LF stays in
// the line; a last line without an end counts; no line at all in an empty text.
inline std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t cr = text.find('\r', pos);
        if (cr == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, cr - pos));
        pos = cr + 1;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

// Replace-all: left to right, non-overlapping, the inserted text not rescanned.
inline std::string Replaced(std::string_view text, std::string_view find, std::string_view with) {
    if (find.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = text.find(find, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(with);
        pos = hit + find.size();
    }
    out.append(text.substr(pos));
    return out;
}

inline bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace sgfuzz
