#pragma once
// Hosts of the gateways and welcome pages, the reset page and the browser
// program: built-in defaults, overridden key by key by the read-only hosts.ini.
//   [Gateways] ASF DLR EDC EOSDIS GSFC JPL LARC NSIDC   (host or host:port)
//   [Pages]    ResetPageUrl
//   [Welcome]  ASF DLR EDC EOSDIS GSFC LARC NSIDC Author (hosts)
//   [Programs] Browser                                  (program path)
#include <filesystem>
#include <map>
#include <string>

namespace sg {

struct HostsConfig {
    std::map<std::string, std::string> gateways;  // centre name -> host[:port]
    std::string resetPageUrl;
    std::map<std::string, std::string> welcome;   // centre name -> host
    std::string author;                           // host of the author's site
    std::string browser;                          // empty: xdg-open

    static HostsConfig Defaults();
    std::string Gateway(const std::string& centre) const;
    std::string Welcome(const std::string& centre) const;
};

// Defaults, overridden by the keys present in `iniFile`; a missing or unreadable
// file gives the defaults. Never writes the file.
HostsConfig LoadHostsConfig(const std::filesystem::path& iniFile);

} // namespace sg
