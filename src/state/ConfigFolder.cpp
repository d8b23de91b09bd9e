/*
 * Builds the configuration paths afresh on each call from the environment, falling back to the
 * password database and then the current folder; no folder is created here.
 */
#include "state/ConfigFolder.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace sg {

namespace {

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    // With no home found the paths are relative, such as ./.config/Scenegrab/hosts.ini, and follow
    // the working directory.
    return ".";
}

} // namespace

std::filesystem::path ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0') return std::filesystem::path(xdg) / "Scenegrab";
    return HomeFolder() / ".config" / "Scenegrab";
}

std::filesystem::path SettingsFile() { return ConfigFolder() / "Scenegrab.conf"; }
std::filesystem::path KeyFile() { return ConfigFolder() / "Scenegrab.key"; }
std::filesystem::path HostsFile() { return ConfigFolder() / "hosts.ini"; }

} // namespace sg
