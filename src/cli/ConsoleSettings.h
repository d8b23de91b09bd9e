#pragma once
// The settings of the desktop program, opened for a console mode: the INI file
// and the key file of the user's Scenegrab configuration folder. A read-only
// mode sees the stored settings but never changes them.
#include "state/PasswordSeal.h"
#include "state/ReadOnlySettings.h"
#include "state/SettingsStore.h"
#include "qtshared/QtSettingsBackend.h"

namespace sg::cli {

enum class SettingsUse { ReadWrite, ReadOnly };

struct ConsoleSettings {
    explicit ConsoleSettings(SettingsUse use = SettingsUse::ReadWrite);
    sg::qtshared::QtSettingsBackend backend;
    sg::ReadOnlySettings readOnly;  // over `backend`, used by the store in a read-only mode
    sg::PasswordSeal seal;
    sg::SettingsStore store;
};

} // namespace sg::cli
