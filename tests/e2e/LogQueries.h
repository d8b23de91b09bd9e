#pragma once
// Questions the tests ask of the gateway's request log.
#include <string>
#include <vector>

namespace sg::test::e2e {

using LogLines = std::vector<std::vector<std::string>>;

// kCookie only when the gateway runs with --log-cookies.
enum Field { kMethod = 0, kHost = 1, kTarget = 2, kClient = 3, kAuthorization = 4, kSeconds = 5, kCookie = 6 };

// A line too short for the field gives an empty string. That string is static because the function
// returns a reference, which must outlive the call.
inline const std::string& FieldOf(const std::vector<std::string>& line, Field f) {
    static const std::string none;
    return static_cast<std::size_t>(f) < line.size() ? line[f] : none;
}

// The closing "&" keeps a granule from matching a longer one that begins alike: "granule=A1&" is
// not found in "granule=A10&". It also means that another parameter must follow the granule in the
// target.
inline bool IsBrowsePageOf(const std::vector<std::string>& line, const std::string& granule) {
    const std::string& target = FieldOf(line, kTarget);
    return target.find("m=VIEWBROWSE") != std::string::npos &&
           target.find("granule=" + granule + "&") != std::string::npos;
}

// Requests for the browse page of `granule` from `client` ("browser" or "fetcher"),
// carrying `authorization` ("" for any).
inline int CountBrowsePage(const LogLines& log, const std::string& granule, const std::string& client,
                           const std::string& authorization = "") {
    int n = 0;
    for (const auto& line : log) {
        if (!IsBrowsePageOf(line, granule) || FieldOf(line, kClient) != client) continue;
        if (!authorization.empty() && FieldOf(line, kAuthorization) != authorization) continue;
        ++n;
    }
    return n;
}

inline int CountHost(const LogLines& log, const std::string& hostPrefix, const std::string& target = "") {
    int n = 0;
    for (const auto& line : log) {
        // rfind from position 0 tests the beginning alone, so a prefix without a port also matches
        // a host field that has one.
        if (FieldOf(line, kHost).rfind(hostPrefix, 0) != 0) continue;
        if (!target.empty() && FieldOf(line, kTarget) != target) continue;
        ++n;
    }
    return n;
}

// Arrival times (seconds) of the requests to a host (by prefix) and target.
inline std::vector<double> TimesOf(const LogLines& log, const std::string& hostPrefix, const std::string& target) {
    std::vector<double> times;
    for (const auto& line : log) {
        if (FieldOf(line, kHost).rfind(hostPrefix, 0) != 0 || FieldOf(line, kTarget) != target) continue;
        // A matching line without a time makes stod throw, which fails the test.
        times.push_back(std::stod(FieldOf(line, kSeconds)));
    }
    return times;
}

// Requests to a host (by prefix) that carried an Authorization header.
inline int CountAuthorizedAt(const LogLines& log, const std::string& hostPrefix) {
    int n = 0;
    for (const auto& line : log) {
        if (FieldOf(line, kHost).rfind(hostPrefix, 0) == 0 && FieldOf(line, kAuthorization) != "-") ++n;
    }
    return n;
}

inline int CountMentions(const LogLines& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log) {
        for (const auto& field : line) {
            if (field.find(text) != std::string::npos) {
                // Counts requests, not occurrences: a line with the text in two fields adds one.
                ++n;
                break;
            }
        }
    }
    return n;
}

} // namespace sg::test::e2e
