#include "ui/dialogs/WelcomeLauncher.h"

#include <utility>

#include "state/DataCentres.h"
#include "ui/dialogs/ProgramStarter.h"

namespace sg::ui {

namespace {

// The row of a centre with a welcome page, or nullptr.
const sg::DataCentre* PageOf(const std::string& centre) {
    const sg::DataCentre* row = sg::DataCentreNamed(centre);
    return row && row->welcomeHost ? row : nullptr;
}

std::string BrowserOf(const sg::HostsConfig& hosts) {
    return hosts.browser.empty() ? std::string("xdg-open") : hosts.browser;
}

} // namespace

WelcomeLauncher::WelcomeLauncher(const sg::HostsConfig& hosts, ProgramStarter& starter, Report report)
    : hosts_(hosts), starter_(starter), report_(std::move(report)) {}

std::string WelcomeLauncher::WelcomeAddress(const sg::HostsConfig& hosts, const std::string& centre) {
    const sg::DataCentre* page = PageOf(centre);
    if (!page) return std::string();
    return "http://" + hosts.Welcome(centre) + page->welcomePort + page->welcomePath;
}

std::string WelcomeLauncher::AuthorAddress(const sg::HostsConfig& hosts) {
    // With its scheme: a browser handed a bare "host/programs.html" looks for a file.
    return "http://" + hosts.author + "/programs.html";
}

void WelcomeLauncher::OpenCentre(const std::string& centre, const Report& tell) {
    const Report& report = tell ? tell : report_;
    const std::string address = WelcomeAddress(hosts_, centre);
    if (address.empty()) {
        if (report) report("There is no welcome page of " + centre);
        return;
    }
    const std::string browser = BrowserOf(hosts_);
    // The address is the browser's only argument; no shell sees it.
    if (starter_.StartDetached(browser, {address}) || !report) return;
    std::string why = "Could not start the browser " + browser + " to open " + address +
                      ": it is not installed or cannot be run. ";
    why += hosts_.browser.empty()
               ? "Install the package xdg-utils, or name a browser under [Programs] Browser in hosts.ini."
               : "Check the browser named under [Programs] Browser in hosts.ini.";
    report(why);
}

void WelcomeLauncher::OpenAuthor() {
    // A failed start of the author's page is ignored.
    starter_.StartDetached(BrowserOf(hosts_), {AuthorAddress(hosts_)});
}

} // namespace sg::ui
