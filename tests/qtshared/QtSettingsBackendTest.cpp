// The settings file through QSettings: an INI file under a private folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "qtshared/QtSettingsBackend.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

using sg::test::TempDir;

// Writes settings through one QtSettingsBackend and reads them through a second one on the same
// file, which shows that the values reach the disk and that changes travel both ways. The other
// test puts a folder where the file should be and expects the write to fail with StepError.
TEST(QtSettingsBackend, KeepsTextsBySectionAndKeyInAnIniFileUnderAPrivateFolder) {
    TempDir home;
    const std::filesystem::path ini = home.path() / "Scenegrab" / "Scenegrab.conf";
    sg::qtshared::QtSettingsBackend backend(ini);
    EXPECT_EQ(backend.Get("Directories", "Workfolder"), "");

    // These values carry characters with a meaning in INI files, such as the comma, the equals
    // sign and the semicolon-free but non-Latin folder name, and the keys hold spaces; all must
    // come back unchanged.
    backend.Set("Directories", "Workfolder", "/data/Сцены, 2000/");
    backend.Set("User Properties", "Username-EDC", "scene user");
    backend.Set("User Properties", "User password-EDC", "sealed:AbC+/=");
    ASSERT_TRUE(std::filesystem::exists(ini));
    struct stat st{};
    ASSERT_EQ(::stat(ini.parent_path().c_str(), &st), 0);
    // The mask keeps the permission bits alone: the owner has full access, group and others none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A new backend reads what the first one wrote.
    sg::qtshared::QtSettingsBackend again(ini);
    EXPECT_EQ(again.Get("Directories", "Workfolder"), "/data/Сцены, 2000/");
    EXPECT_EQ(again.Get("User Properties", "Username-EDC"), "scene user");
    EXPECT_EQ(again.Get("User Properties", "User password-EDC"), "sealed:AbC+/=");
    EXPECT_EQ(again.Get("User Properties", "Username-DLR"), "");
    again.Set("Directories", "Workfolder", "");
    // The older backend has to see the newer one's write, not a value it remembers; an emptied
    // text reads like a missing one.
    EXPECT_EQ(backend.Get("Directories", "Workfolder"), "");
    EXPECT_EQ(backend.Get("User Properties", "Username-EDC"), "scene user");
}

TEST(QtSettingsBackend, AFileThatCannotBeWrittenFails) {
    TempDir home;
    std::filesystem::create_directories(home.path() / "Scenegrab.conf");  // a folder in its place
    sg::qtshared::QtSettingsBackend backend(home.path() / "Scenegrab.conf");
    // Set is what must throw; the constructor above stands outside the check, so it has to
    // succeed.
    EXPECT_THROW(backend.Set("Directories", "Workfolder", "/x/"), sg::StepError);
}

} // namespace
