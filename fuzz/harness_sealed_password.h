#pragma once
// Arbitrary text as a stored password: read back through the settings store
// and opened by the password seal, then sealed and opened again.
#include <cstdint>
#include <optional>
#include <string>

#include "harness_common.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"

namespace sg::fuzz {
namespace seal_model {

inline constexpr const char* kKey = "User password-EDC";
inline constexpr const char* kOtherKey = "User password-DLR";
inline constexpr const char* kMarker = "sg-sealed-v1:";

struct Rig {
    sg::test::TempDir keys;
    sg::PasswordSeal seal{keys.path() / "Scenegrab.key"};
    sg::PasswordSeal otherSeal{keys.path() / "Other.key"};
    sg::PasswordSeal noKey{keys.path() / "missing" / "None.key"};
    Rig() {
        // Both key files exist from the start, so no input creates one.
        seal.Seal(kKey, "");
        otherSeal.Seal(kKey, "");
    }
};

inline Rig& TheRig() {
    static Rig rig;
    return rig;
}

// The stored value as ReadSetting must give it back.
inline void CheckStoredRead(Rig& rig, const std::string& stored) {
    sg::test::MemorySettings settings;
    settings.values[{sg::kSectionUser, kKey}] = stored;
    sg::SettingsStore store(settings, rig.seal);
    const std::string read = store.ReadSetting(sg::kSectionUser, kKey);
    if (!sg::PasswordSeal::IsSealed(stored)) {
        Check(read == stored, "a plain stored password did not read back unchanged");
        Check(!rig.seal.Open(kKey, stored).has_value(), "a value without the marker opened");
        return;
    }
    const std::optional<std::string> opened = rig.seal.Open(kKey, stored);
    Check(read == (opened ? *opened : std::string()), "ReadSetting differs from opening the value");
    if (!opened) Check(read != stored, "a sealed value that does not open read as the stored text");
    Check(!rig.noKey.Open(kKey, stored).has_value(), "a value opened without a key file");
    Check(settings.values.size() == 1, "reading a setting wrote one");
}

} // namespace seal_model

inline int RunSealedPassword(const std::uint8_t* data, std::size_t size) {
    using namespace seal_model;
    Rig& rig = TheRig();
    const std::string text = Bytes(data, size);

    Check(sg::PasswordSeal::IsSealed(text) == (text.rfind(kMarker, 0) == 0), "the marker test is wrong");
    CheckStoredRead(rig, text);
    CheckStoredRead(rig, kMarker + text);

    // Round trip of the text as a password.
    const std::string sealed = rig.seal.Seal(kKey, text);
    Check(sg::PasswordSeal::IsSealed(sealed), "a sealed value lacks its marker");
    Check(sealed != text, "sealing left the text as it was");
    const std::optional<std::string> back = rig.seal.Open(kKey, sealed);
    Check(back.has_value() && *back == text, "a sealed value did not open to its text");
    Check(!rig.seal.Open(kOtherKey, sealed).has_value(), "a sealed value opened under another key name");
    Check(!rig.otherSeal.Open(kKey, sealed).has_value(), "a sealed value opened with another key file");
    Check(!rig.noKey.Open(kKey, sealed).has_value(), "a sealed value opened without a key file");
    // A changed first character of the encoded nonce changes the nonce.
    std::string tampered = sealed;
    char& c = tampered[std::string(kMarker).size()];
    c = c == 'A' ? 'B' : 'A';
    Check(!rig.seal.Open(kKey, tampered).has_value(), "a tampered sealed value opened");
    // Cut short by one character: decodes to fewer bytes or not at all.
    Check(!rig.seal.Open(kKey, sealed.substr(0, sealed.size() - 1)).has_value() ||
              sealed.size() <= std::string(kMarker).size(),
          "a shortened sealed value opened");

    // Through the settings store: sealed in the backing store, plain to the caller.
    sg::test::MemorySettings settings;
    sg::SettingsStore store(settings, rig.seal);
    store.WriteSetting(sg::kSectionUser, kKey, text);
    const std::string& kept = settings.values[{sg::kSectionUser, kKey}];
    Check(sg::PasswordSeal::IsSealed(kept), "WriteSetting stored a password unsealed");
    Check(text.size() < 8 || !Has(kept.substr(std::string(kMarker).size()), text),
          "the stored form carries the password in plain text");
    Check(store.ReadSetting(sg::kSectionUser, kKey) == text, "a written password did not read back");
    settings.values[{sg::kSectionUser, kOtherKey}] = kept;
    Check(store.ReadSetting(sg::kSectionUser, kOtherKey).empty(), "a sealed value moved to another key opened");
    return 0;
}

} // namespace sg::fuzz
