#pragma once
// The data centres the demo gateway stands in for, each under a *.localhost
// name that begins with the centre's host key, and the other hosts it serves.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

struct DemoCentre {
    const char* name;        // "EDC"
    const char* host;        // "edcimswww.localhost" (without port)
    const char* scheme;      // "http://", or "https://" for DLR
    const char* listingPath; // path of the search that produced the listing
    const char* welcomePath; // path of the welcome page the program opens
    bool batch;              // false for DLR: its links need https, which the demo does not serve
};

const std::vector<DemoCentre>& DemoCentres();
// Case-insensitive lookup by name ("edc" finds EDC).
const DemoCentre* FindCentre(std::string_view name);
// The centre whose host is `hostWithoutPort`, or nullptr.
const DemoCentre* CentreForHost(std::string_view hostWithoutPort);

inline constexpr const char* kResetHost = "landsat7.localhost";
inline constexpr const char* kControlHost = "control.localhost";
inline constexpr const char* kAuthorHost = "scenegrab.localhost";
// Where the redirect fault sends the fetcher: a host that is not the gateway's.
inline constexpr const char* kElsewhereHost = "elsewhere.localhost";

// The Host header without its port, lower case.
std::string HostWithoutPort(std::string_view hostHeader);

} // namespace demo
