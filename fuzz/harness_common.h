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

#include <dirent.h>
#include <string.h>
#include <unistd.h>

namespace sg::fuzz {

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

// Where a harness keeps the files it writes for every input: the memory-backed
// /dev/shm where it can write there, so that the many small files of a run
// never wait on a disk; else the system's temporary folder.
inline std::filesystem::path ScratchParent() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK | X_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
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

// True when every name in the folder is one of `allowed`; the folder is left
// empty either way, so one reading of it serves the check and the clean-up
// before the next input.
inline bool OnlyTheseThenEmpty(const std::filesystem::path& folder, const std::set<std::string>& allowed) {
    bool only = true;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (!allowed.count(name)) {
                std::fprintf(stderr, "unexpected file in the working folder: \"%s\"\n", name.c_str());
                only = false;
            }
            if (::unlinkat(::dirfd(dir), name.c_str(), 0) != 0) {
                std::error_code ignored;
                std::filesystem::remove_all(folder / name, ignored);
            }
        }
        ::closedir(dir);
    }
    return only;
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
// The lines are views into `text`.
inline std::vector<std::string_view> LineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t cr = text.find('\r', pos);
        if (cr == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, cr - pos));
        pos = cr + 1;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

inline std::vector<std::string> SplitLines(std::string_view text) {
    const std::vector<std::string_view> views = LineViews(text);
    return std::vector<std::string>(views.begin(), views.end());
}

// Where `part` first occurs in `text` at or after `from`; npos when it does not.
inline std::size_t Find(std::string_view text, std::string_view part, std::size_t from = 0) {
    if (from > text.size()) return std::string_view::npos;
    if (part.empty()) return from;
    if (text.size() - from < part.size()) return std::string_view::npos;
    const void* hit = ::memmem(text.data() + from, text.size() - from, part.data(), part.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

inline bool Has(std::string_view text, std::string_view part) {
    return Find(text, part) != std::string_view::npos;
}

// Replace-all: left to right, non-overlapping, the inserted text not rescanned;
// the result is appended to `out`.
inline void AppendReplaced(std::string& out, std::string_view text, std::string_view find, std::string_view with) {
    std::size_t pos = 0;
    if (!find.empty()) {
        for (std::size_t hit; (hit = Find(text, find, pos)) != std::string_view::npos; pos = hit + find.size()) {
            out.append(text.data() + pos, hit - pos);
            out.append(with);
        }
    }
    out.append(text.data() + pos, text.size() - pos);
}

inline std::string Replaced(std::string_view text, std::string_view find, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    AppendReplaced(out, text, find, with);
    return out;
}

} // namespace sg::fuzz
