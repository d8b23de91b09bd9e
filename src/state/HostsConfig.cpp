/*
 * Builds the host settings from the DataCentres table, then reads an ini file line by line and
 * replaces single entries. The current section decides which keys count; unknown sections, unknown
 * keys and lines without '=' are skipped without an error. Centre names are matched without regard
 * to case but stored in the table's spelling, which the two lookup methods need because they
 * compare exactly.
 */
#include "state/HostsConfig.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>
#include <system_error>

#include "state/DataCentres.h"

namespace sg {

namespace {

// Largest hosts file read; anything longer is not a hosts file (defaults then).
constexpr std::uintmax_t kMaxHostsFileSize = 1u << 20;

// The end also loses '\r', since the file is read in binary mode and getline leaves the CR of a CR
// LF in place.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes b's length from a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The canonical name of the centre matching `key` (case-insensitively), or
// nullptr; with `welcomeOnly`, among the centres with a welcome page.
const char* Known(std::string_view key, bool welcomeOnly) {
    for (const DataCentre& centre : kDataCentres) {
        if (welcomeOnly && !centre.welcomeHost) continue;
        // Returns the table's spelling, so that a key "edc" replaces the entry "EDC" instead of
        // adding a second one.
        if (SameName(key, centre.name)) return centre.name;
    }
    return nullptr;
}

} // namespace

HostsConfig HostsConfig::Defaults() {
    HostsConfig c;
    for (const DataCentre& centre : kDataCentres) c.gateways[centre.name] = centre.gatewayHost;
    c.resetPageUrl = "http://landsat7.usgs.gov";
    for (const DataCentre& centre : kDataCentres) {
        // A centre without a welcome host gets no entry, so Welcome() gives an empty string for
        // it.
        if (centre.welcomeHost) c.welcome[centre.name] = centre.welcomeHost;
    }
    c.author = "scenegrab.example.org";
    c.browser = "";
    return c;
}

std::string HostsConfig::Gateway(const std::string& centre) const {
    auto it = gateways.find(centre);
    return it == gateways.end() ? std::string() : it->second;
}

std::string HostsConfig::Welcome(const std::string& centre) const {
    auto it = welcome.find(centre);
    return it == welcome.end() ? std::string() : it->second;
}

HostsConfig LoadHostsConfig(const std::filesystem::path& iniFile) {
    HostsConfig config = HostsConfig::Defaults();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(iniFile, ec)) return config;
    auto size = std::filesystem::file_size(iniFile, ec);
    // The error_code overloads don't throw, so a file that vanishes after the first check still
    // ends in the defaults.
    if (ec || size > kMaxHostsFileSize) return config;
    std::ifstream in(iniFile, std::ios::binary);
    if (!in) return config;

    enum class Section { None, Gateways, Pages, Welcome, Programs, Other };
    Section section = Section::None;
    std::string raw;
    bool first = true;
    while (std::getline(in, raw)) {
        std::string_view line(raw);
        if (first && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // UTF-8 mark
        first = false;
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            auto close = line.find(']');
            // For "[Pages]" close is 6, so 5 characters are taken; without a ']' the rest of the
            // line is the name.
            std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            if (SameName(name, "Gateways")) section = Section::Gateways;
            else if (SameName(name, "Pages")) section = Section::Pages;
            else if (SameName(name, "Welcome")) section = Section::Welcome;
            else if (SameName(name, "Programs")) section = Section::Programs;
            else section = Section::Other;
            // Section::Other makes the keys below an unknown heading drop out instead of counting
            // for the section before it.
            continue;
        }
        // The first '=' splits the line, so a value such as a URL may contain more of them.
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            // One pair of quotes goes after trimming, so blanks inside them stay; a lone quote is
            // kept.
            value = value.substr(1, value.size() - 2);
        }
        switch (section) {
        case Section::Gateways:
            // An empty value also replaces the default, and of repeated keys the last wins.
            if (const char* n = Known(key, false)) config.gateways[n] = std::string(value);
            break;
        case Section::Pages:
            if (SameName(key, "ResetPageUrl")) config.resetPageUrl = std::string(value);
            break;
        case Section::Welcome:
            if (const char* n = Known(key, true)) config.welcome[n] = std::string(value);
            else if (SameName(key, "Author")) config.author = std::string(value);
            break;
        case Section::Programs:
            if (SameName(key, "Browser")) config.browser = std::string(value);
            break;
        default:
            break;
        }
    }
    return config;
}

} // namespace sg
