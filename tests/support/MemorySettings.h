#pragma once
#include <map>
#include <string>
#include <utility>

#include "state/SettingsBackend.h"

namespace sg::test {

// Settings kept in a map, for tests that do not look at the INI file.
class MemorySettings : public sg::SettingsBackend {
public:
    std::string Get(const std::string& section, const std::string& key) override {
        auto it = values.find({section, key});
        return it == values.end() ? std::string() : it->second;
    }
    void Set(const std::string& section, const std::string& key, const std::string& value) override {
        values[{section, key}] = value;
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
};

} // namespace sg::test
