#pragma once
// Where settings texts are kept: application "Scenegrab", section, key.
// The desktop and console programs back it with a QSettings INI file; tests
// may use an in-memory map.
#include <string>
#include <utility>
#include <vector>

namespace sg {

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // The stored text, or the empty text when there is none.
    virtual std::string Get(const std::string& section, const std::string& key) = 0;
    // Stores the text, creating section and key as needed; takes effect at once.
    virtual void Set(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Stores several texts of one section. A backend that can write them at
    // once overrides this, so that a failure stores none of them.
    virtual void SetAll(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values) {
        for (const auto& [key, value] : values) Set(section, key, value);
    }
};

} // namespace sg
