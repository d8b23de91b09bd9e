#pragma once
// One line per request received, in arrival order, flushed at once:
//   METHOD <TAB> HOST <TAB> TARGET <TAB> CLIENT <TAB> AUTHORIZATION <TAB> SECONDS
// and, with the cookie column switched on, <TAB> COOKIE after SECONDS.
// CLIENT is "browser" or "fetcher"; AUTHORIZATION is the header's value as
// received, or "-" when the request carried none; SECONDS is the arrival time
// since the log was opened, in seconds with milliseconds; COOKIE is the Cookie
// header as received, or "-".
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>

namespace demo {

class RequestLog {
public:
    // An empty path logs nothing. Returns false when the file cannot be opened.
    bool Open(const std::string& path);
    // Adds the COOKIE column to every line written from now on.
    void SetCookieColumn(bool on);
    void Write(const std::string& method, const std::string& host, const std::string& target,
               const std::string& client, const std::string& authorization, const std::string& cookie = {});

private:
    std::mutex mutex_;
    std::ofstream out_;
    bool cookies_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace demo
