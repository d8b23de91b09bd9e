/*
 * Checks where the settings, key and hosts files are looked for, by changing HOME and
 * XDG_CONFIG_HOME around each call. ScopedEnv objects in nested blocks undo their changes in
 * reverse order, so each block starts from the same environment.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "state/ConfigFolder.h"

namespace {

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ConfigFolder, XdgConfigHomeFirstThenHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(sg::ConfigFolder(), std::filesystem::path("/tmp/cfg/Scenegrab"));
        EXPECT_EQ(sg::SettingsFile(), std::filesystem::path("/tmp/cfg/Scenegrab/Scenegrab.conf"));
        EXPECT_EQ(sg::KeyFile(), std::filesystem::path("/tmp/cfg/Scenegrab/Scenegrab.key"));
        EXPECT_EQ(sg::HostsFile(), std::filesystem::path("/tmp/cfg/Scenegrab/hosts.ini"));
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "");
        EXPECT_EQ(sg::ConfigFolder(), std::filesystem::path("/home/someone/.config/Scenegrab"));
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(sg::KeyFile(), std::filesystem::path("/home/someone/.config/Scenegrab/Scenegrab.key"));
    }
}

} // namespace
