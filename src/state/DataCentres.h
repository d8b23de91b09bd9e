#pragma once
// The data centres, one row each, in the order of the server list cmbServer
// (positions 0..7; "undetermined" follows at 8). Every list of centres in the
// programs is read from this table.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sg {

struct DataCentre {
    const char* name;
    const char* gatewayHost;    // built-in host[:port] of its gateway; "" for none
    const char* welcomeHost;    // built-in host of its welcome page; nullptr: no welcome page
    const char* welcomePort;    // with its colon, or "" for the scheme's default
    const char* welcomePath;
    const char* hostKey;        // first label of the browse links' host; nullptr: none
    const char* detectionWord;  // found on the listing's first line; nullptr: its gateway host
    int detectionRank;          // order in which the centres are tested, 0 first
};

inline constexpr std::array<DataCentre, 8> kDataCentres = {{
    {"ASF", "imswelcome.asf.alaska.edu:8000", "imswelcome.asf.alaska.edu", ":8000", "/imswelcome", "imswelcome",
     nullptr, 1},
    {"DLR", "ims.dfd.dlr.de:8443", "ims.dfd.dlr.de", "", "/pub/imswelcome/index.html", "ims", nullptr, 2},
    {"EDC", "edcimswww.cr.usgs.gov", "edcimswww.cr.usgs.gov", "", "/imswelcome", "edc", nullptr, 0},
    {"EOSDIS", "www.nasaweb.co.il", "www.nasaweb.co.il", "", "/~imswww/pub/imswelcome/plain.html", "www", "nasaweb",
     5},
    {"GSFC", "delenn.gsfc.nasa.gov", "delenn.gsfc.nasa.gov", "", "/~imswww/pub/imswelcome/", "delenn", nullptr, 7},
    {"JPL", "", nullptr, "", "", nullptr, "jpl", 3},
    {"LARC", "redhook.larc.nasa.gov", "redhook.larc.nasa.gov", "", "/~imswww/pub/imswelcome/plain.html", "redhook",
     "larc", 4},
    {"NSIDC", "nsidc.org", "nsidc.org", "", "/~imswww/pub/imswelcome/plain.html", "nsidc", "nsidc", 6},
}};

// The name after the centres in cmbServer, for a listing of no known centre.
inline constexpr const char* kUndeterminedName = "undetermined";

// The row of the centre named exactly `name`, or nullptr.
constexpr const DataCentre* DataCentreNamed(std::string_view name) {
    for (const DataCentre& centre : kDataCentres) {
        if (name == centre.name) return &centre;
    }
    return nullptr;
}

// The centres' names separated by `between`: "ASF DLR EDC ..." for " ".
inline std::string DataCentreNames(const char* between) {
    std::string text;
    for (std::size_t i = 0; i < kDataCentres.size(); ++i) {
        if (i != 0) text += between;
        text += kDataCentres[i].name;
    }
    return text;
}

} // namespace sg
