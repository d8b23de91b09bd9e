#pragma once
// ReadSetting / WriteSetting of application "Scenegrab". Values under keys that
// begin with "User password-" are sealed on write and opened on read; a plain
// value there (from an earlier version) reads back unchanged, a sealed value
// that cannot be opened reads as the empty text. Every password is sealed, the
// empty one too. WriteSetting of a password throws StepError when it cannot be
// sealed (the key file cannot be created or is damaged); nothing is stored then.
#include <string>

namespace sg {
class SettingsBackend;
class PasswordSeal;

inline constexpr const char* kSectionDirectories = "Directories";
inline constexpr const char* kKeyWorkfolder = "Workfolder";
inline constexpr const char* kSectionUser = "User Properties";
inline constexpr const char* kUserNamePrefix = "Username-";
inline constexpr const char* kUserPasswordPrefix = "User password-";

class SettingsStore {
public:
    SettingsStore(SettingsBackend& backend, PasswordSeal& seal);

    std::string ReadSetting(const std::string& section, const std::string& key);
    void WriteSetting(const std::string& section, const std::string& key, const std::string& value);
    // The user name and password of a data centre, as a pair: the password is
    // sealed first, and only then are both written, so that a failure (StepError)
    // leaves both stored values as they were.
    void WriteLogin(const std::string& centre, const std::string& user, const std::string& password);

private:
    SettingsBackend& backend_;
    PasswordSeal& seal_;
};

} // namespace sg
