#pragma once
// Settings in an INI file through QSettings ($XDG_CONFIG_HOME/Scenegrab/Scenegrab.conf).
#include <filesystem>

#include "state/SettingsBackend.h"

namespace sg::qtshared {

class QtSettingsBackend : public sg::SettingsBackend {
public:
    explicit QtSettingsBackend(std::filesystem::path iniFile);
    std::string Get(const std::string& section, const std::string& key) override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    // All values in one write of the file (through a temporary file).
    void SetAll(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values) override;

private:
    std::filesystem::path iniFile_;
};

} // namespace sg::qtshared
