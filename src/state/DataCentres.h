#pragma once
// The data centres, one row each, in the order of the server list cmbServer
// (positions 0 .. kDataCentres.size() - 1; "undetermined" follows at
// kUndeterminedIndex). Every list of centres in the programs and every column
// a window shows of them is read from this table: a new centre is one row
// here and one name in kDetectionOrder (plus its texts and tests).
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
    // The "Open server" menu item: its object name, and the place shown after
    // the centre's name in its caption ("ASF-Alaska"). Greyed out without a
    // welcome page.
    const char* menuItem;
    const char* menuPlace;
    // The Servers Info row; nullptr: the centre has none. Its height in
    // twips: a long description wraps onto a second line.
    const char* infoLocation;
    const char* infoDescription;  // UTF-8
    int infoRowTwips;
};

inline constexpr auto kDataCentres = std::to_array<DataCentre>({
    {"ASF", "imswelcome.asf.alaska.edu:8000", "imswelcome.asf.alaska.edu", ":8000", "/imswelcome", "imswelcome",
     nullptr, "alaska", "Alaska", "Alaska USA", "Alaska SAR Facility", 480},
    {"DLR", "ims.dfd.dlr.de:8443", "ims.dfd.dlr.de", "", "/pub/imswelcome/index.html", "ims", nullptr, "dfd",
     "Germany", "Germany", "Deutschen Zentrum f\xC3\xBCr Luft- und Raumfahrt", 600},
    {"EDC", "edcimswww.cr.usgs.gov", "edcimswww.cr.usgs.gov", "", "/imswelcome", "edc", nullptr, "edc",
     "South Dakota", "S.Dakota USA", "EROS Data Center", 480},
    {"EOSDIS", "www.nasaweb.co.il", "www.nasaweb.co.il", "", "/~imswww/pub/imswelcome/plain.html", "www", "nasaweb",
     "eosdis", "Israel", "Israel", "Earth Observing Science Data and Information System (NASA)", 600},
    {"GSFC", "delenn.gsfc.nasa.gov", "delenn.gsfc.nasa.gov", "", "/~imswww/pub/imswelcome/", "delenn", nullptr,
     "gsfc", "Maryland", nullptr, nullptr, 0},
    {"JPL", "", nullptr, "", "", nullptr, "jpl", "jpl", "California", nullptr, nullptr, 0},
    {"LARC", "redhook.larc.nasa.gov", "redhook.larc.nasa.gov", "", "/~imswww/pub/imswelcome/plain.html", "redhook",
     "larc", "larc", "Virginia", nullptr, nullptr, 0},
    {"NSIDC", "nsidc.org", "nsidc.org", "", "/~imswww/pub/imswelcome/plain.html", "nsidc", "nsidc", "nsidc",
     "Colorado", "Colorado USA", "National Snow - Ice Data Center", 480},
});

// The position after the centres in cmbServer, for a listing of no known centre.
inline constexpr int kUndeterminedIndex = static_cast<int>(kDataCentres.size());
inline constexpr const char* kUndeterminedName = "undetermined";

// The order in which the centres are tested on the listing's first line; the
// first that matches decides. Every centre stands here exactly once.
inline constexpr std::array<std::string_view, kDataCentres.size()> kDetectionOrder = {
    "EDC", "ASF", "DLR", "JPL", "LARC", "EOSDIS", "NSIDC", "GSFC",
};

// The position of the centre named exactly `name`; -1 for none.
constexpr int DataCentreIndex(std::string_view name) {
    for (std::size_t i = 0; i < kDataCentres.size(); ++i) {
        if (name == kDataCentres[i].name) return static_cast<int>(i);
    }
    return -1;
}

// The row of the centre named exactly `name`, or nullptr.
constexpr const DataCentre* DataCentreNamed(std::string_view name) {
    const int index = DataCentreIndex(name);
    return index < 0 ? nullptr : &kDataCentres[static_cast<std::size_t>(index)];
}

// The positions of the centres in detection order.
constexpr std::array<int, kDataCentres.size()> DetectionPositions() {
    std::array<int, kDataCentres.size()> positions{};
    for (std::size_t i = 0; i < kDetectionOrder.size(); ++i) positions[i] = DataCentreIndex(kDetectionOrder[i]);
    return positions;
}

static_assert([] {
    std::array<bool, kDataCentres.size()> seen{};
    for (const int position : DetectionPositions()) {
        if (position < 0 || seen[static_cast<std::size_t>(position)]) return false;
        seen[static_cast<std::size_t>(position)] = true;
    }
    return true;
}(), "kDetectionOrder names every centre of kDataCentres exactly once");

static_assert([] {
    for (const DataCentre& centre : kDataCentres) {
        if (!centre.name || !centre.menuItem || !centre.menuPlace) return false;
        // A row of Servers Info opens the welcome page.
        if (centre.infoLocation && (!centre.welcomeHost || !centre.infoDescription || centre.infoRowTwips <= 0)) {
            return false;
        }
    }
    return true;
}(), "every centre has a menu item; a Servers Info row needs a welcome page, a description and a height");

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
