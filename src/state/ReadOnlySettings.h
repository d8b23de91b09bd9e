#pragma once
// Settings seen through a dry run: reads come from the stored settings, writes
// are kept for this process only, so that what was written reads back, but
// the stored settings are never changed.
#include <map>
#include <string>
#include <utility>

#include "state/SettingsBackend.h"

namespace sg {

class ReadOnlySettings : public SettingsBackend {
public:
    explicit ReadOnlySettings(SettingsBackend& stored) : stored_(stored) {}

    std::string Get(const std::string& section, const std::string& key) override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;

private:
    SettingsBackend& stored_;
    std::map<std::pair<std::string, std::string>, std::string> written_;
};

} // namespace sg
