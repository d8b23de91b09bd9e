#include "cli/ConsoleSettings.h"

#include "state/ConfigFolder.h"

namespace sg::cli {

ConsoleSettings::ConsoleSettings()
    : backend(sg::SettingsFile()), seal(sg::KeyFile()), store(backend, seal) {}

} // namespace sg::cli
