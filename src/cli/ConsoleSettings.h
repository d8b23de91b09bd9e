#pragma once
// The settings of the desktop program, opened for a console mode: the INI file
// and the key file of the user's Scenegrab configuration folder.
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "ui/QtSettingsBackend.h"

namespace sg::cli {

struct ConsoleSettings {
    ConsoleSettings();
    sg::ui::QtSettingsBackend backend;
    sg::PasswordSeal seal;
    sg::SettingsStore store;
};

} // namespace sg::cli
