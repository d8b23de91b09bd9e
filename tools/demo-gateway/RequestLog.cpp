/*
 * Appends one tab-separated line per request to a file, with a mutex keeping lines from parallel
 * threads whole. Until Open has opened a file, Write does nothing.
 */
#include "RequestLog.h"

#include <cstdio>

namespace demo {

namespace {

// Keeps one request on one line whatever it carried.
std::string OneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    // The dash keeps an empty field visible as a column.
    return out.empty() ? "-" : out;
}

} // namespace

bool RequestLog::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path means no log and counts as success.
    if (path.empty()) return true;
    start_ = std::chrono::steady_clock::now();
    out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    return static_cast<bool>(out_);
}

void RequestLog::SetCookieColumn(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    cookies_ = on;
}

void RequestLog::Write(const std::string& method, const std::string& host, const std::string& target,
                       const std::string& client, const std::string& authorization, const std::string& cookie) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!out_.is_open()) return;
    out_ << OneLine(method) << '\t' << OneLine(host) << '\t' << OneLine(target) << '\t' << OneLine(client) << '\t'
         << OneLine(authorization) << '\t';
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    char seconds[32];
    // Seconds since Open: 1234 ms gives "1.234".
    std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(ms.count()) / 1000.0);
    out_ << seconds;
    // Comes last, so the other columns keep their places.
    if (cookies_) out_ << '\t' << OneLine(cookie);
    out_ << '\n';
    // Lets a reader see the line while the gateway still runs.
    out_.flush();
}

} // namespace demo
