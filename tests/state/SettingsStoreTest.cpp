/*
 * Tests the settings store that sits between callers and a plain key-value backend. Ordinary
 * values pass through unchanged, while those under a "User password-" key are sealed on writing
 * and opened on reading, with the setting's name tied into the seal. A password that cannot be
 * opened reads as empty, but one that cannot be sealed makes the write throw before the backend is
 * touched. Many tests look into the backend directly, because reading through the store would hide
 * how a value is kept.
 */
#include <string>

#include <gtest/gtest.h>

#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"

namespace {

using sg::kSectionDirectories;
using sg::kSectionUser;

// Member order matters: members are initialised as declared, keyFile is built from dir, seal from
// keyFile, and store from backend and seal. GoogleTest makes a new fixture for each test, so no
// key file or value carries over.
class SettingsStoreTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    std::filesystem::path keyFile = dir.path() / "Scenegrab" / "Scenegrab.key";
    sg::test::MemorySettings backend;
    sg::PasswordSeal seal{keyFile};
    sg::SettingsStore store{backend, seal};

    // True when `text` appears in any stored value.
    bool StoredAnywhere(const std::string& text) const {
        for (const auto& [where, value] : backend.values) {
            if (value.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// The last entry is a name without a real centre behind it; it must read like the others.
const char* const kCentres[] = {"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC", "undetermined"};

TEST_F(SettingsStoreTest, FirstStartReadsEmptyAndCreatesNothing) {
    EXPECT_EQ(store.ReadSetting(kSectionDirectories, sg::kKeyWorkfolder), "");
    for (const char* c : kCentres) {
        EXPECT_EQ(store.ReadSetting(kSectionUser, std::string("Username-") + c), "") << c;
        EXPECT_EQ(store.ReadSetting(kSectionUser, std::string("User password-") + c), "") << c;
    }
    // Reading an absent setting must not leave an empty entry behind.
    EXPECT_TRUE(backend.values.empty());
    EXPECT_FALSE(std::filesystem::exists(keyFile));
}

TEST_F(SettingsStoreTest, WorkfolderWrittenTwiceKeepsTheSecondStoredPlain) {
    store.WriteSetting(kSectionDirectories, sg::kKeyWorkfolder, "/home/u/first/");
    store.WriteSetting(kSectionDirectories, sg::kKeyWorkfolder, "/home/u/second/");
    EXPECT_EQ(store.ReadSetting(kSectionDirectories, sg::kKeyWorkfolder), "/home/u/second/");
    EXPECT_EQ(backend.Get(kSectionDirectories, sg::kKeyWorkfolder), "/home/u/second/");
    EXPECT_FALSE(StoredAnywhere("first"));
    // The key is made when the first password is sealed, not when the store is set up or an
    // ordinary value is written.
    EXPECT_FALSE(std::filesystem::exists(keyFile));  // no password, no key
}

TEST_F(SettingsStoreTest, NameWithEmptyPassword) {
    store.WriteSetting(kSectionUser, "Username-EDC", "landsat_user");
    store.WriteSetting(kSectionUser, "User password-EDC", "");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "Username-EDC"), "landsat_user");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-EDC"), "");
    EXPECT_EQ(backend.Get(kSectionUser, "Username-EDC"), "landsat_user");  // plain
    // The empty password is sealed too: the store does not tell that it is empty.
    EXPECT_TRUE(sg::PasswordSeal::IsSealed(backend.Get(kSectionUser, "User password-EDC")));
}

TEST_F(SettingsStoreTest, PasswordIsNotStoredInClearAndReadsBackEqual) {
    // Includes bytes outside ASCII and characters with a meaning in INI files, which must come
    // back unaltered.
    const std::string passwords[] = {"Tr0ub4dor&3", "correct horse battery staple", "\xE4\xF6\xFC-8bit",
                                     "p=ss;word#"};
    for (const auto& pw : passwords) {
        store.WriteSetting(kSectionUser, "User password-DLR", pw);
        EXPECT_FALSE(StoredAnywhere(pw)) << "password stored in clear";
        EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-DLR"), pw);
    }
    store.WriteSetting(kSectionUser, "User password-ASF", "asf-pw");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-ASF"), "asf-pw");
    // Saving the password of one centre leaves that of another readable; the value is the last one
    // the loop wrote.
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-DLR"), "p=ss;word#");
}

TEST_F(SettingsStoreTest, PlainPasswordOfAnEarlierVersionReadsBackUnchanged) {
    // Goes past the store to plant an unsealed password. Having no marker, it is returned as it
    // stands instead of being opened.
    backend.Set(kSectionUser, "User password-ASF", "hunter2");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-ASF"), "hunter2");
    EXPECT_EQ(backend.Get(kSectionUser, "User password-ASF"), "hunter2");  // reading changes nothing
    store.WriteSetting(kSectionUser, "User password-ASF", "hunter2");   // a save seals it
    // The save overwrote the same key, so no clear copy remains beside the sealed one.
    EXPECT_FALSE(StoredAnywhere("hunter2"));
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-ASF"), "hunter2");
}

TEST_F(SettingsStoreTest, UsernameUndeterminedIsEmpty) {
    store.WriteSetting(kSectionUser, "Username-EDC", "someone");
    // The value written for EDC must not serve as a fallback for another name.
    EXPECT_EQ(store.ReadSetting(kSectionUser, "Username-undetermined"), "");
}

TEST_F(SettingsStoreTest, SealedValueMovedToAnotherCentreReadsEmpty) {
    store.WriteSetting(kSectionUser, "User password-EDC", "edc-secret");
    // Copies the sealed text to a different key. The seal was made for the EDC name, so opening it
    // under the DLR name fails and the store turns that into an empty string.
    backend.Set(kSectionUser, "User password-DLR", backend.Get(kSectionUser, "User password-EDC"));
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-DLR"), "");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-EDC"), "edc-secret");
}

TEST_F(SettingsStoreTest, KeyFileReplacedOrLostReadsEmpty) {
    store.WriteSetting(kSectionUser, "User password-GSFC", "gsfc-secret");
    std::string sealed = backend.Get(kSectionUser, "User password-GSFC");

    // The seal object lives on, so this also shows that the key is read from the file and not
    // remembered from the write.
    std::filesystem::remove(keyFile);
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-GSFC"), "");
    EXPECT_FALSE(std::filesystem::exists(keyFile));  // reading never makes a key

    // A new key (made by the next save of another password) does not open the old value.
    store.WriteSetting(kSectionUser, "User password-LARC", "larc");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-GSFC"), "");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-LARC"), "larc");
    // A value that fails to open is neither erased nor rewritten; it would be readable again if
    // the old key file came back.
    EXPECT_EQ(backend.Get(kSectionUser, "User password-GSFC"), sealed);
}

TEST_F(SettingsStoreTest, KeyFileCreatedPrivateOnFirstPassword) {
    store.WriteSetting(kSectionUser, "User password-NSIDC", "pw");
    ASSERT_TRUE(std::filesystem::exists(keyFile));
    auto perms = std::filesystem::status(keyFile).permissions();
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The folder is checked as well: owner_all is 0700, so no one else can list or enter it.
    EXPECT_EQ(std::filesystem::status(keyFile.parent_path()).permissions(), std::filesystem::perms::owner_all);
}

TEST_F(SettingsStoreTest, ValueLookingSealedUnderAnOrdinaryKeyStaysAsItIs) {
    // The key name decides about sealing, not the look of the value. Opening by marker alone would
    // turn this user name into an empty string.
    store.WriteSetting(kSectionUser, "Username-EDC", "sg-sealed-v1:abc");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "Username-EDC"), "sg-sealed-v1:abc");
    EXPECT_EQ(backend.Get(kSectionUser, "Username-EDC"), "sg-sealed-v1:abc");
}

TEST_F(SettingsStoreTest, PasswordNotWrittenWhenItCannotBeSealed) {
    dir.write("blocker", "x");
    // The key's parent path is a regular file, so no key can be made and Seal throws.
    sg::PasswordSeal broken(dir.path() / "blocker" / "Scenegrab.key");
    sg::SettingsStore store2(backend, broken);
    EXPECT_THROW(store2.WriteSetting(kSectionUser, "User password-EDC", "pw"), sg::StepError);
    // Nothing was stored, neither the clear password nor an empty placeholder.
    EXPECT_TRUE(backend.values.empty());
}

TEST_F(SettingsStoreTest, LoginIsWrittenAsAPairWithTheSealedPassword) {
    store.WriteLogin("DLR", "anna", "pw-anna");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "Username-DLR"), "anna");
    EXPECT_EQ(store.ReadSetting(kSectionUser, "User password-DLR"), "pw-anna");
    EXPECT_FALSE(StoredAnywhere("pw-anna"));
    // Exactly the name and the password, with no helper entry beside them.
    EXPECT_EQ(backend.values.size(), 2u);
}

TEST_F(SettingsStoreTest, LoginThatCannotBeSealedLeavesTheStoredPairAsItWas) {
    store.WriteLogin("EDC", "anna", "old-pw");
    const auto before = backend.values;
    // Cuts the key to 5 of its 32 bytes, a size that Seal rejects instead of making a new key.
    std::filesystem::resize_file(keyFile, 5);  // a damaged key file
    EXPECT_THROW(store.WriteLogin("EDC", "joe", "new-pw"), sg::StepError);
    // Sealing has to come before both writes. If the name were stored first, the failure would
    // leave "joe" paired with the old password of "anna".
    EXPECT_EQ(backend.values, before);

    dir.write("blocker", "x");  // no key file can be made at all
    sg::PasswordSeal broken(dir.path() / "blocker" / "Scenegrab.key");
    // The second store shares the backend, so the earlier snapshot still describes what must be
    // left.
    sg::SettingsStore store2(backend, broken);
    EXPECT_THROW(store2.WriteLogin("EDC", "joe", "new-pw"), sg::StepError);
    EXPECT_EQ(backend.values, before);
}

} // namespace
