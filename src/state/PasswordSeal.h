#pragma once
// Protects stored passwords: XChaCha20-Poly1305 (libsodium) under a per-user
// 32-byte key kept in a key file (mode 0600, folder 0700, created on first use).
// The settings key's name is the associated data, so a sealed value moved to
// another key does not open. Sealed values carry a version marker prefix.
#include <filesystem>
#include <optional>
#include <string>

namespace sg {

class PasswordSeal {
public:
    explicit PasswordSeal(std::filesystem::path keyFile);

    // Sealed form of `plain` for the settings key `keyName` (fresh random nonce).
    std::string Seal(const std::string& keyName, const std::string& plain);
    // The plain text of a sealed value; nullopt when it cannot be turned back
    // (no key file, another key, another settings key, damaged text).
    std::optional<std::string> Open(const std::string& keyName, const std::string& stored);
    // True when `stored` carries the sealed form's marker.
    static bool IsSealed(const std::string& stored);

    const std::filesystem::path& KeyFile() const { return keyFile_; }

private:
    std::filesystem::path keyFile_;
};

} // namespace sg
