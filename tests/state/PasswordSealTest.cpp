/*
 * Tests the sealing of passwords with a key kept in a file. Seal creates the key file on first use
 * and returns marked, INI-friendly text; Open gives the password back only with the same key and
 * the same setting name, and otherwise returns nullopt. The two treat a bad key file differently:
 * Open reports no value, while Seal throws StepError. Neither replaces it, since a new key would
 * make everything sealed before unreadable.
 */
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "state/PasswordSeal.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

using sg::PasswordSeal;

// The mask drops the file type bits from st_mode: a regular file's 0100600 becomes 0600. If stat
// fails, the zeroed struct gives 0 and the failure is already recorded.
mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST(PasswordSeal, RoundTripWithMarkerAndFreshNonce) {
    sg::test::TempDir dir;
    PasswordSeal seal(dir.path() / "cfg" / "Scenegrab.key");
    const std::string passwords[] = {"s3cret!", "", "with \"quotes\" and = ; #", "\xA0\xFF binary\r\n",
                                     std::string(5000, 'p')};
    for (const auto& pw : passwords) {
        std::string sealed = seal.Seal("User password-EDC", pw);
        EXPECT_TRUE(PasswordSeal::IsSealed(sealed));
        EXPECT_EQ(sealed.rfind("sg-sealed-v1:", 0), 0u);
        // A very short password could turn up in the encoded text by chance.
        if (pw.size() >= 4) {
            EXPECT_EQ(sealed.find(pw), std::string::npos);
        }
        EXPECT_EQ(sealed.find_first_of(" \r\n\"=;#"), std::string::npos) << "not INI-safe: " << sealed;
        EXPECT_EQ(seal.Open("User password-EDC", sealed), pw);
        // Equal passwords must not give equal text, or the settings would show where one is
        // reused.
        EXPECT_NE(seal.Seal("User password-EDC", pw), sealed) << "same nonce twice";
    }
    EXPECT_FALSE(PasswordSeal::IsSealed("s3cret!"));
    EXPECT_FALSE(PasswordSeal::IsSealed(""));
    // The marker without its closing colon does not count.
    EXPECT_FALSE(PasswordSeal::IsSealed("sg-sealed-v1"));
}

TEST(PasswordSeal, KeyFileIs0600InAFolder0700CreatedOnFirstSeal) {
    sg::test::TempDir dir;
    auto folder = dir.path() / "config" / "Scenegrab";
    auto keyFile = folder / "Scenegrab.key";
    PasswordSeal seal(keyFile);
    EXPECT_EQ(seal.KeyFile(), keyFile);
    EXPECT_FALSE(std::filesystem::exists(keyFile));
    seal.Seal("User password-ASF", "pw");
    ASSERT_TRUE(std::filesystem::is_regular_file(keyFile));
    EXPECT_EQ(ModeOf(keyFile), 0600u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    // The parent folder was missing too, so each level that Seal creates has to be private.
    EXPECT_EQ(ModeOf(dir.path() / "config"), 0700u);
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
    // No temporary files left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1);

    // The key is kept: a second seal uses the same key file.
    std::string before = sg::test::TempDir::ReadFile(keyFile);
    PasswordSeal again(keyFile);
    std::string sealed = again.Seal("User password-ASF", "pw2");
    EXPECT_EQ(sg::test::TempDir::ReadFile(keyFile), before);
    // The first object opens what the second one sealed, so both work from the key in the file.
    EXPECT_EQ(seal.Open("User password-ASF", sealed), "pw2");
}

TEST(PasswordSeal, ExistingWiderFolderIsNarrowedWhenTheKeyIsMade) {
    sg::test::TempDir dir;
    auto folder = dir.path() / "Scenegrab";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    PasswordSeal seal(folder / "Scenegrab.key");
    seal.Seal("User password-ASF", "pw");
    EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(PasswordSeal, DoesNotOpenUnderAnotherSettingsKeyOrAnotherKeyFile) {
    sg::test::TempDir dir;
    PasswordSeal seal(dir.path() / "a" / "Scenegrab.key");
    PasswordSeal other(dir.path() / "b" / "Scenegrab.key");
    std::string sealed = seal.Seal("User password-EDC", "pw");
    // Without this the next Open through other would fail merely for want of a key file, not
    // because the key differs.
    other.Seal("User password-EDC", "x");  // makes the other key
    // The setting name is bound into the sealed text, so a value cannot be moved to another
    // centre.
    EXPECT_EQ(seal.Open("User password-DLR", sealed), std::nullopt);
    EXPECT_EQ(other.Open("User password-EDC", sealed), std::nullopt);
    EXPECT_EQ(seal.Open("User password-EDC", sealed), "pw");
}

TEST(PasswordSeal, OpenNeverCreatesAKeyFile) {
    sg::test::TempDir dir;
    auto keyFile = dir.path() / "k" / "Scenegrab.key";
    PasswordSeal seal(keyFile);
    std::string sealed = seal.Seal("User password-EDC", "pw");
    std::filesystem::remove(keyFile);
    // The same object sealed the value a moment ago, so a key remembered in memory would show up
    // here.
    EXPECT_EQ(seal.Open("User password-EDC", sealed), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(keyFile));
}

TEST(PasswordSeal, DamagedValuesDoNotOpen) {
    sg::test::TempDir dir;
    PasswordSeal seal(dir.path() / "Scenegrab.key");
    std::string sealed = seal.Seal("User password-EDC", "password");
    std::string flipped = sealed;
    // Base64 padding takes at most two characters, so the third from the end is data. The choice
    // between A and B guarantees a real change.
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    // Covers an altered character, a cut end, a marker with nothing, with invalid text or with
    // only three bytes behind it, a missing marker, and surplus padding.
    const std::string damaged[] = {
        flipped,
        sealed.substr(0, sealed.size() - 1),
        "sg-sealed-v1:",
        "sg-sealed-v1:!!!not base64!!!",
        "sg-sealed-v1:AAAA",
        "plain text",
        sealed + "=",
    };
    for (const auto& d : damaged) {
        EXPECT_EQ(seal.Open("User password-EDC", d), std::nullopt) << d;
    }
}

TEST(PasswordSeal, KeyFileOfTheWrongSizeIsRejected) {
    sg::test::TempDir dir;
    auto keyFile = dir.path() / "Scenegrab.key";
    PasswordSeal seal(keyFile);
    std::string sealed = seal.Seal("User password-EDC", "pw");
    // The key is 32 bytes long; 31 and 33 miss that by one on either side.
    const std::string badKeys[] = {std::string(), std::string(31, 'k'), std::string(33, 'k'), std::string(64, 'a')};
    for (const auto& bytes : badKeys) {
        dir.write("Scenegrab.key", bytes);
        EXPECT_EQ(seal.Open("User password-EDC", sealed), std::nullopt) << bytes.size();
        EXPECT_THROW(seal.Seal("User password-EDC", "pw"), sg::StepError) << bytes.size();
        EXPECT_EQ(dir.read("Scenegrab.key"), bytes) << "a bad key file was replaced";
    }
}

TEST(PasswordSeal, SealFailsWhenTheKeyCannotBeMade) {
    sg::test::TempDir dir;
    dir.write("file", "x");
    // No folder can be created below a regular file, and this holds for root too, unlike a
    // permission check.
    PasswordSeal seal(dir.path() / "file" / "Scenegrab.key");  // parent is a file
    EXPECT_THROW(seal.Seal("User password-EDC", "pw"), sg::StepError);
}

} // namespace
