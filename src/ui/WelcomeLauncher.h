#pragma once
// Opens a data centre's gateway welcome page, or the author's page, in the
// user's browser: the [Programs] Browser of hosts.ini, else xdg-open, started
// detached with the address as its only argument.
#include <functional>
#include <string>

#include "state/HostsConfig.h"

namespace sg::ui {
class ProgramStarter;

class WelcomeLauncher {
public:
    using Report = std::function<void(const std::string&)>;  // status panel 2
    WelcomeLauncher(const sg::HostsConfig& hosts, ProgramStarter& starter, Report report);

    // "http://" + welcome host (+ ":8000" for ASF) + the centre's path.
    static std::string WelcomeAddress(const sg::HostsConfig& hosts, const std::string& centre);
    static std::string AuthorAddress(const sg::HostsConfig& hosts);

    void OpenCentre(const std::string& centre);  // "ASF", "DLR", "EDC", "EOSDIS", "GSFC", "LARC", "NSIDC"
    void OpenAuthor();

    const sg::HostsConfig& Hosts() const { return hosts_; }

private:
    const sg::HostsConfig& hosts_;
    ProgramStarter& starter_;
    Report report_;
};

} // namespace sg::ui
