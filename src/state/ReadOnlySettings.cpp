/*
 * Writes land in a map that reads consult before the stored settings, so even an empty written
 * text wins.
 */
#include "state/ReadOnlySettings.h"

namespace sg {

std::string ReadOnlySettings::Get(const std::string& section, const std::string& key) {
    const auto it = written_.find({section, key});
    return it != written_.end() ? it->second : stored_.Get(section, key);
}

void ReadOnlySettings::Set(const std::string& section, const std::string& key, const std::string& value) {
    written_[{section, key}] = value;
}

} // namespace sg
