#pragma once
#include <filesystem>

namespace sg {

// $XDG_CONFIG_HOME/Scenegrab, or ~/.config/Scenegrab when XDG_CONFIG_HOME is unset or empty.
std::filesystem::path ConfigFolder();
// Files inside it.
std::filesystem::path SettingsFile();   // Scenegrab.conf
std::filesystem::path KeyFile();        // Scenegrab.key
std::filesystem::path HostsFile();      // hosts.ini (read only, never written)

} // namespace sg
