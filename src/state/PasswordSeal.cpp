/*
 * Turns a password into text that fits in a settings value and back again, using a secret held in
 * a separate file. Sealing loads the key, makes one only when the file is absent, then loads it
 * again, so the bytes used are those on disk. Opening never creates a key and answers the failures
 * it checks for with nullopt, where sealing throws StepError. Both directions must agree on the
 * marker, the base64 variant and the nonce-first layout, or stored values stop opening.
 */
#include "state/PasswordSeal.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "state/ReplaceFile.h"
#include "state/StepError.h"

namespace sg {

namespace {

// Sealed form: marker, then URL-safe base64 (no padding) of nonce || ciphertext.
constexpr std::string_view kMarker = "sg-sealed-v1:";
constexpr int kBase64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
constexpr std::size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

static_assert(kKeySize == 32);

// sodium_init() returns 1 when the library is already set up, so 0 and above count as success. The
// result is kept: after a failed first call, later calls throw too.
void InitSodium() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok) throw StepError("The password protection library could not be initialised");
}

// The key, wiped when it goes.
struct Key {
    std::array<unsigned char, kKeySize> bytes{};
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

// A byte buffer wiped when it goes.
struct WipedBuffer {
    std::vector<unsigned char> bytes;
    explicit WipedBuffer(std::size_t n) : bytes(n) {}
    ~WipedBuffer() {
        if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
    }
};

std::string ErrnoText(int err) { return std::strerror(err); }

// Missing stands for ENOENT alone and is the one result that lets Seal() make a key. Bad covers
// the other failures, so a damaged or unreadable key is reported, not replaced.
enum class KeyLoad { Loaded, Missing, Bad };

// Reads the key file; never creates it.
KeyLoad LoadKey(const std::filesystem::path& file, Key& key, std::string& problem) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        int err = errno;
        problem = "Cannot read the key file \"" + file.string() + "\": " + ErrnoText(err);
        return err == ENOENT ? KeyLoad::Missing : KeyLoad::Bad;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(kKeySize)) {
        ::close(fd);
        problem = "The key file \"" + file.string() + "\" is not a key of " +
                  std::to_string(kKeySize) + " bytes";
        return KeyLoad::Bad;
    }
    std::size_t got = 0;
    // read() may deliver fewer bytes than asked, so it is repeated from the offset reached. A
    // return of 0, as when the file shrank after fstat(), ends the loop with `got` below 32.
    while (got < kKeySize) {
        ssize_t n = ::read(fd, key.bytes.data() + got, kKeySize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != kKeySize) {
        problem = "The key file \"" + file.string() + "\" could not be read whole";
        return KeyLoad::Bad;
    }
    return KeyLoad::Loaded;
}

// Creates the folder and any missing parents with mode 0700.
void MakeFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    // Parents come first, as mkdir() makes one level only. With neither folder present, "a/b"
    // leads to "a" and then to "", which ends the recursion.
    MakeFolder(folder.parent_path());
    // EEXIST passes, since another process may have made the folder after the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        int err = errno;
        throw StepError("Cannot create the folder \"" + folder.string() + "\": " + ErrnoText(err));
    }
}

// Writes a fresh random key to `file` without ever overwriting one that exists:
// the key goes to a private temporary file (0600) that is then linked into place.
void CreateKey(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    MakeFolder(folder);
    // The folder holds the key: nobody but the user may list or enter it.
    struct stat st {};
    // For mode 0755, the test gives 055 and the folder becomes 0700. A folder owned by another
    // user keeps its mode.
    if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0) {
        ::chmod(folder.c_str(), st.st_mode & 07700);
    }

    Key key;
    randombytes_buf(key.bytes.data(), key.bytes.size());

    // Made private (0600) and only ever linked in where no key is: a key that
    // another instance made first stays, and is the one used.
    try {
        ReplaceOptions options = ReplaceOptions::Synced();
        options.mode = 0600;
        options.keepExisting = true;
        FileReplacement replacement(file.string(), options);
        replacement.Write(std::string_view(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()));
        replacement.Commit();
    } catch (const StepError& e) {
        throw StepError("Cannot create the key file \"" + file.string() + "\": " + e.what());
    }
}

} // namespace

PasswordSeal::PasswordSeal(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

bool PasswordSeal::IsSealed(const std::string& stored) {
    // substr() clamps, so a text shorter than the marker compares unequal. Only the prefix is
    // tested: true does not promise that Open() succeeds.
    return std::string_view(stored).substr(0, kMarker.size()) == kMarker;
}

std::string PasswordSeal::Seal(const std::string& keyName, const std::string& plain) {
    InitSodium();
    Key key;
    std::string problem;
    KeyLoad load = LoadKey(keyFile_, key, problem);
    if (load == KeyLoad::Missing) {
        CreateKey(keyFile_);
        load = LoadKey(keyFile_, key, problem);
    }
    if (load != KeyLoad::Loaded) throw StepError(problem);

    // The nonce takes 24 bytes and the tag 16, so a 5-byte password needs 45 bytes, which become
    // 60 base64 characters after the marker.
    WipedBuffer sealed(kNonceSize + plain.size() + kTagSize);
    unsigned char* nonce = sealed.bytes.data();
    randombytes_buf(nonce, kNonceSize);
    unsigned long long cipherLen = 0;
    // The key name is authenticated but not stored in the result, so Open() must be given the same
    // name.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceSize, &cipherLen,
        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(keyName.data()), keyName.size(),
        nullptr, nonce, key.bytes.data());

    std::size_t binLen = kNonceSize + static_cast<std::size_t>(cipherLen);
    // The encoded length includes the closing NUL, which lets the buffer be appended below as a C
    // string.
    std::vector<char> b64(sodium_base64_ENCODED_LEN(binLen, kBase64Variant));
    sodium_bin2base64(b64.data(), b64.size(), sealed.bytes.data(), binLen, kBase64Variant);
    return std::string(kMarker) + b64.data();
}

std::optional<std::string> PasswordSeal::Open(const std::string& keyName, const std::string& stored) {
    if (!IsSealed(stored)) return std::nullopt;
    try {
        InitSodium();
    } catch (const StepError&) {
        return std::nullopt;
    }
    std::string_view text = std::string_view(stored).substr(kMarker.size());
    std::vector<unsigned char> bin(text.size() + 1);  // base64 decodes to fewer bytes
    std::size_t binLen = 0;
    // With no ignore list and no end pointer, a stray character anywhere makes decoding fail
    // instead of being skipped or cut off.
    if (sodium_base642bin(bin.data(), bin.size(), text.data(), text.size(), nullptr, &binLen,
                          nullptr, kBase64Variant) != 0) {
        return std::nullopt;
    }
    // Keeps the unsigned subtractions below from wrapping. Exactly 40 bytes is valid: a sealed
    // empty password.
    if (binLen < kNonceSize + kTagSize) return std::nullopt;

    Key key;
    std::string problem;
    if (LoadKey(keyFile_, key, problem) != KeyLoad::Loaded) return std::nullopt;

    // At least one byte: libsodium declares the output pointer non-null.
    WipedBuffer plain(binLen - kNonceSize - kTagSize + 1);
    unsigned long long plainLen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.bytes.data(), &plainLen, nullptr,
            bin.data() + kNonceSize, binLen - kNonceSize,
            reinterpret_cast<const unsigned char*>(keyName.data()), keyName.size(),
            bin.data(), key.bytes.data()) != 0) {
        return std::nullopt;
    }
    // The length comes from decryption, which leaves out the spare byte and keeps any NUL inside
    // the password.
    return std::string(reinterpret_cast<const char*>(plain.bytes.data()),
                       static_cast<std::size_t>(plainLen));
}

} // namespace sg
