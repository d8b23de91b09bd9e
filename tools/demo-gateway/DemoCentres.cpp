/*
 * Holds the fixed table of centres and finds entries in it by name or by host. A Host header
 * passes through HostWithoutPort first, because CentreForHost compares whole names and knows
 * nothing of ports or trailing dots. The lookups return pointers into the table, which callers do
 * not own.
 */
#include "DemoCentres.h"

#include <algorithm>
#include <cctype>

namespace demo {

namespace {

// The sizes must be compared first: std::equal reads as many characters from b as a has.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Built on the first call and unchanged until the program ends, so references and pointers to its
// entries stay valid.
const std::vector<DemoCentre>& DemoCentres() {
    // The hosts avoid each other's detection words ("larc", "nasaweb", "nsidc",
    // "jpl"), so every listing is recognised as its own centre.
    static const std::vector<DemoCentre> centres = {
        {"ASF", "imswelcome.localhost", "http://", "/cgi-bin/edg?page=results", "/imswelcome", true},
        {"DLR", "ims.dlr.localhost", "https://", "/cgi-bin/edg?page=results", "/pub/imswelcome/index.html", false},
        {"EDC", "edcimswww.localhost", "http://", "/cgi-bin/edg?page=results", "/imswelcome", true},
        {"EOSDIS", "www.nasaweb.localhost", "http://", "/cgi-bin/edg?page=results",
         "/~imswww/pub/imswelcome/plain.html", true},
        {"GSFC", "delenn.localhost", "http://", "/cgi-bin/edg?page=results", "/~imswww/pub/imswelcome/", true},
        {"LARC", "redhook.larc.localhost", "http://", "/cgi-bin/edg?page=results",
         "/~imswww/pub/imswelcome/plain.html", true},
        {"NSIDC", "nsidc.localhost", "http://", "/cgi-bin/edg?page=results",
         "/~imswww/pub/imswelcome/plain.html", true},
    };
    return centres;
}

const DemoCentre* FindCentre(std::string_view name) {
    for (const DemoCentre& c : DemoCentres()) {
        if (SameText(name, c.name)) return &c;
    }
    return nullptr;
}

const DemoCentre* CentreForHost(std::string_view hostWithoutPort) {
    for (const DemoCentre& c : DemoCentres()) {
        if (SameText(hostWithoutPort, c.host)) return &c;
    }
    return nullptr;
}

std::string HostWithoutPort(std::string_view hostHeader) {
    // The port has to go before the trailing dots, since a dot stands in front of it:
    // "EDCIMSWWW.localhost.:8080" becomes "EDCIMSWWW.localhost.", then "edcimswww.localhost".
    std::string host(hostHeader.substr(0, hostHeader.rfind(':')));
    if (hostHeader.find(':') == std::string_view::npos) host = std::string(hostHeader);
    while (!host.empty() && host.back() == '.') host.pop_back();  // a fully qualified "name."
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

} // namespace demo
