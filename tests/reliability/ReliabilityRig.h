#pragma once
// What the reliability tests add to the end-to-end rig: a batch started in the
// background (to be watched, killed or starved of disk while it runs), the
// folder checks every fault case ends with, and memory figures from /proc.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GatewayRig.h"
#include "ChildProcess.h"
#include "LogQueries.h"
#include "jpeg/JpegCheck.h"

namespace sg::test::reliability {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Decodes whole, neither cut short nor corrupt.
inline bool IsCompleteJpeg(const std::string& bytes) { return sg::jpeg::CheckJpeg(bytes).state == sg::jpeg::JpegState::Whole; }

// Equal bytes; on a difference only the sizes are told, not the bytes.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.size() << " bytes ("
                                         << (IsCompleteJpeg(got) ? "a complete JPEG" : "not a complete JPEG")
                                         << "), expected " << want.size() << " bytes";
}

inline std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    return names;
}

inline bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Temporary image files left in the folder (".NAME.part").
inline std::vector<std::string> PartFiles(const fs::path& folder) {
    std::vector<std::string> parts;
    for (const auto& n : NamesIn(folder))
        if (EndsWith(n, ".part")) parts.push_back(n);
    return parts;
}

// Every *.jpg of the folder that is not a complete JPEG, with its size.
inline std::vector<std::string> DamagedImages(const fs::path& folder) {
    std::vector<std::string> bad;
    for (const auto& n : NamesIn(folder)) {
        if (!EndsWith(n, ".jpg")) continue;
        const std::string bytes = sg::test::e2e::ReadFile(folder / n);
        if (!IsCompleteJpeg(bytes)) bad.push_back(n + " (" + std::to_string(bytes.size()) + " bytes)");
    }
    return bad;
}

// The rig keeps its settings folder beside the working folder.
inline fs::path ConfigOf(const sg::test::e2e::GatewayRig& rig) { return rig.Work().parent_path() / "config"; }

inline std::map<std::string, std::string> BatchEnv(const sg::test::e2e::GatewayRig& rig) {
    std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", ConfigOf(rig).string()},
                                              {"QT_QPA_PLATFORM", "offscreen"}};
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags || !*flags) env["QTWEBENGINE_CHROMIUM_FLAGS"] = "--disable-gpu";
    return env;
}

// A field of /proc/PID/status in kB ("VmRSS", "VmHWM"); 0 when unreadable.
inline long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return 0;
}

// The parent of a process, from /proc/PID/stat; -1 when it is gone.
inline pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    pid_t parent = -1;
    rest >> state >> parent;
    return parent;
}

// Every live descendant of `root` (children, their children, ...).
inline std::vector<pid_t> Descendants(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> all;  // pid, parent
    if (DIR* d = ::opendir("/proc")) {
        while (dirent* e = ::readdir(d)) {
            char* end = nullptr;
            const long pid = std::strtol(e->d_name, &end, 10);
            if (pid <= 0 || *end != '\0') continue;
            all.emplace_back(static_cast<pid_t>(pid), ParentOf(static_cast<pid_t>(pid)));
        }
        ::closedir(d);
    }
    std::vector<pid_t> found;
    std::set<pid_t> known{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, parent] : all) {
            if (known.count(parent) && !known.count(pid)) {
                known.insert(pid);
                found.push_back(pid);
                grew = true;
            }
        }
    }
    return found;
}

inline bool Alive(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

// Polls `done` every 100 ms until it holds or `limit` has passed.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(100ms);
    }
}

// scenegrab-batch ARGS... WORKFOLDER of a rig, running in the background.
// Its output goes to files beside the working folder; ended (group-wide) by
// the object when still running.
class BackgroundBatch {
public:
    BackgroundBatch(const sg::test::e2e::GatewayRig& rig, const std::vector<std::string>& args, const std::string& tag)
        : out_(rig.Work().parent_path() / (tag + ".out")), err_(rig.Work().parent_path() / (tag + ".err")) {
        sg::test::e2e::ChildOptions o;
        o.args = {sg::test::e2e::ProgramPath("scenegrab-batch")};
        o.args.insert(o.args.end(), args.begin(), args.end());
        o.args.push_back(rig.Work().string());
        o.env = BatchEnv(rig);
        o.stdoutFile = out_.string();
        o.stderrFile = err_.string();
        process_ = std::make_unique<sg::test::e2e::ChildProcess>(o);
    }

    pid_t Pid() const { return process_->Pid(); }
    // The exit code; -1 when it did not end within `limit` (it is then stopped).
    // While it runs, the peak resident size of the program itself is kept.
    int Finish(std::chrono::seconds limit = std::chrono::seconds(420)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            const long hwm = StatusKb(process_->Pid(), "VmHWM");
            if (hwm > peakKb_) peakKb_ = hwm;
            if (auto code = process_->Wait(200ms)) return *code;
        }
        process_->Terminate();
        return -1;
    }
    std::optional<int> Wait(std::chrono::milliseconds limit) { return process_->Wait(limit); }
    long PeakKb() const { return peakKb_; }
    std::string Out() const { return sg::test::e2e::ReadFile(out_); }
    std::string Err() const { return sg::test::e2e::ReadFile(err_); }
    std::string Output() const { return Out() + Err(); }

private:
    fs::path out_;
    fs::path err_;
    std::unique_ptr<sg::test::e2e::ChildProcess> process_;
    long peakKb_ = 0;
};

// Log lines of the fetcher's requests for the browse image of `granule`.
inline int CountImageRequests(const sg::test::e2e::LogLines& log, const std::string& granule, const std::string& client) {
    int n = 0;
    for (const auto& line : log) {
        if (sg::test::e2e::FieldOf(line, sg::test::e2e::kClient) != client) continue;
        if (sg::test::e2e::FieldOf(line, sg::test::e2e::kTarget).find("/imswww-usr/browse/" + granule + ".jpg") == std::string::npos)
            continue;
        ++n;
    }
    return n;
}

} // namespace sg::test::reliability
