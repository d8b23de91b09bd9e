#include "listing/DataCentreTable.h"

#include <array>

#include "state/HostsConfig.h"
#include "state/TextValues.h"

namespace sg {
namespace {

constexpr std::array<const char*, 9> kServerNames = {
    "ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC", "undetermined"};

// How a centre is recognised on the listing's first line: by its configured
// gateway host (with the port where it has one), or by a fixed word.
struct Detection {
    int position;
    const char* fixedText;  // nullptr: the configured gateway host
};

// Test order: the first match decides.
constexpr std::array<Detection, 8> kDetectionOrder = {{
    {2, nullptr},     // EDC
    {0, nullptr},     // ASF
    {1, nullptr},     // DLR
    {5, "jpl"},       // JPL
    {6, "larc"},      // LARC
    {3, "nasaweb"},   // EOSDIS
    {7, "nsidc"},     // NSIDC
    {4, nullptr},     // GSFC
}};

struct HostKeyRow {
    const char* name;
    const char* hostKey;
};

constexpr std::array<HostKeyRow, 7> kHostKeys = {{
    {"ASF", "imswelcome"},
    {"DLR", "ims"},
    {"EDC", "edc"},
    {"GSFC", "delenn"},
    {"EOSDIS", "www"},
    {"NSIDC", "nsidc"},
    {"LARC", "redhook"},
}};

} // namespace

const char* ServerName(int position) {
    if (position < 0 || position >= static_cast<int>(kServerNames.size())) return "";
    return kServerNames[static_cast<std::size_t>(position)];
}

int DetectDataCentre(std::string_view firstLine, const HostsConfig& hosts) {
    for (const Detection& d : kDetectionOrder) {
        std::string text = d.fixedText ? std::string(d.fixedText) : hosts.Gateway(ServerName(d.position));
        // A centre without a configured host is never detected: "**" would match every line.
        if (text.empty()) continue;
        if (Contains(firstLine, "*" + text + "*")) return d.position;
    }
    return kUndeterminedPosition;
}

std::optional<std::string> HostKeyFor(std::string_view serverName) {
    for (const HostKeyRow& row : kHostKeys) {
        if (serverName == row.name) return std::string(row.hostKey);
    }
    return std::nullopt;
}

const char* LinkScheme(std::string_view hostKey) {
    return hostKey == "ims" ? "https://" : "http://";
}

} // namespace sg
