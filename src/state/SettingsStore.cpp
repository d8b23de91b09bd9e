#include "state/SettingsStore.h"

#include <string_view>

#include "state/PasswordSeal.h"
#include "state/SettingsBackend.h"
#include "state/StepError.h"

namespace sg {

namespace {

bool IsPasswordKey(const std::string& key) {
    return std::string_view(key).substr(0, std::string_view(kUserPasswordPrefix).size()) ==
           kUserPasswordPrefix;
}

} // namespace

SettingsStore::SettingsStore(SettingsBackend& backend, PasswordSeal& seal)
    : backend_(backend), seal_(seal) {}

std::string SettingsStore::ReadSetting(const std::string& section, const std::string& key) {
    std::string stored = backend_.Get(section, key);
    if (!IsPasswordKey(key) || !PasswordSeal::IsSealed(stored)) {
        // Plain values, and a password stored plain by an earlier version.
        return stored;
    }
    // A sealed password that cannot be opened (key file lost or replaced, value
    // moved to another key) reads as the empty text, never as the sealed bytes.
    std::optional<std::string> plain = seal_.Open(key, stored);
    return plain ? std::move(*plain) : std::string();
}

void SettingsStore::WriteSetting(const std::string& section, const std::string& key,
                                 const std::string& value) {
    if (IsPasswordKey(key)) {
        // Every password is sealed, the empty one too, so the stored form never
        // tells whether a password is set. When sealing fails (the key file
        // cannot be made) StepError is thrown and nothing is stored.
        backend_.Set(section, key, seal_.Seal(key, value));
        return;
    }
    backend_.Set(section, key, value);
}

void SettingsStore::WriteLogin(const std::string& centre, const std::string& user, const std::string& password) {
    const std::string userKey = kUserNamePrefix + centre;
    const std::string passwordKey = kUserPasswordPrefix + centre;
    std::string sealed = seal_.Seal(passwordKey, password);  // throws before anything is written
    backend_.SetAll(kSectionUser, {{userKey, user}, {passwordKey, std::move(sealed)}});
}

} // namespace sg
