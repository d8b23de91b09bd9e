/*
 * Points the store at the settings file directly, or through the read-only wrapper over that same
 * backend.
 */
#include "cli/ConsoleSettings.h"

#include "state/ConfigFolder.h"

namespace sg::cli {

ConsoleSettings::ConsoleSettings(SettingsUse use)
    : backend(sg::SettingsFile()),
      readOnly(backend),
      seal(sg::KeyFile()),
      store(use == SettingsUse::ReadOnly ? static_cast<sg::SettingsBackend&>(readOnly) : backend, seal) {}

} // namespace sg::cli
