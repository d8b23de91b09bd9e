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
    // Told why a welcome page could not be opened.
    using Report = std::function<void(const std::string&)>;
    WelcomeLauncher(const sg::HostsConfig& hosts, ProgramStarter& starter, Report report);

    // "http://" + welcome host (+ ":8000" for ASF) + the centre's path.
    static std::string WelcomeAddress(const sg::HostsConfig& hosts, const std::string& centre);
    static std::string AuthorAddress(const sg::HostsConfig& hosts);

    // "ASF", "DLR", "EDC", "EOSDIS", "GSFC", "LARC", "NSIDC". A failure goes to
    // `tell` when one is given (the window the user clicked in), else to the
    // report given at construction.
    void OpenCentre(const std::string& centre, const Report& tell = {});
    void OpenAuthor();

    const sg::HostsConfig& Hosts() const { return hosts_; }

private:
    const sg::HostsConfig& hosts_;
    ProgramStarter& starter_;
    Report report_;
};

} // namespace sg::ui
