// Passwords stored through the login dialog and --login: sealed, never in the
// clear nor as "user:password" in base64 in any settings file; a sealed value
// moved to another centre's key does not open there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BasicAuth.h"
#include "ChildProcess.h"
#include "DemoGateway.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "support/TempDir.h"
#include "ui/dialogs/LoginPropDialog.h"
#include "qtshared/QtSettingsBackend.h"

namespace {

namespace fs = std::filesystem;

// Two tests store a password, one by driving the dialog in this process and one by running the
// batch program, and then examine what is left on disk. Each has its own temporary settings
// folder. StoredPassword builds a new backend, seal and store over that folder, so its answer
// comes from the files and not from the objects that saved the password.
constexpr const char* kUser = "keeper";
constexpr const char* kSecret = "Hx4-secret.word";

// Returns the paths, not a flag, so a failed comparison with an empty list names the offending
// files.
std::vector<std::string> FilesHolding(const fs::path& folder, const std::string& needle) {
    std::vector<std::string> hits;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        if (sg::test::TempDir::ReadFile(e.path()).find(needle) != std::string::npos) hits.push_back(e.path().string());
    }
    return hits;
}

// The mask keeps the setuid, setgid and sticky bits, so a comparison with 0600 is exact. A failed
// stat gives all ones, which no masked mode can equal.
unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0xFFFFFFFFu;
    return st.st_mode & 07777;
}

// The settings folder of one test: Scenegrab.conf and Scenegrab.key.
struct Settings {
    // Must stay first: members are initialised in declaration order and each path below is built
    // from an earlier one.
    sg::test::TempDir home;
    fs::path folder = home.path() / "Scenegrab";
    fs::path conf = folder / "Scenegrab.conf";
    fs::path key = folder / "Scenegrab.key";
};

std::string StoredPassword(const Settings& s, const std::string& centre) {
    sg::qtshared::QtSettingsBackend backend(s.conf);
    sg::PasswordSeal seal(s.key);
    sg::SettingsStore store(backend, seal);
    return store.ReadSetting(sg::kSectionUser, sg::kUserPasswordPrefix + centre);
}

TEST(LoginSecrets, DialogSaveKeepsThePasswordSealedInPrivateFiles) {
    Settings s;
    {
        sg::qtshared::QtSettingsBackend backend(s.conf);
        sg::PasswordSeal seal(s.key);
        sg::SettingsStore store(backend, seal);
        sg::ui::LoginPropDialog dialog(store);
        dialog.show();
        auto* servers = dialog.findChild<QComboBox*>("cmbServers");
        auto* name = dialog.findChild<QLineEdit*>("txtUserName");
        auto* password = dialog.findChild<QLineEdit*>("txtUserPassword");
        auto* save = dialog.findChild<QPushButton*>("cmdSave");
        ASSERT_TRUE(servers && name && password && save);
        // findText gives -1 for a missing entry, which clears the selection; the check below then
        // stops the test.
        servers->setCurrentIndex(servers->findText("EDC"));
        ASSERT_EQ(servers->currentText(), "EDC");
        name->setText(kUser);
        password->setText(kSecret);
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
    ASSERT_TRUE(fs::exists(s.conf));
    EXPECT_EQ(StoredPassword(s, "EDC"), kSecret);  // it was stored, and opens
    // An empty list proves something only because the password was just read back; it would also
    // be empty had nothing been saved.
    EXPECT_EQ(FilesHolding(s.home.path(), kSecret), std::vector<std::string>{});
    EXPECT_EQ(FilesHolding(s.home.path(), demo::Base64Encode(std::string(kUser) + ":" + kSecret)),
              std::vector<std::string>{});
    EXPECT_EQ(ModeOf(s.key), 0600u);
    EXPECT_EQ(ModeOf(s.folder), 0700u);
}

TEST(LoginSecrets, SealedValueMovedToAnotherCentreDoesNotOpen) {
    Settings s;
    sg::test::e2e::ChildOptions o;
    o.args = {sg::test::e2e::ProgramPath("scenegrab-batch"), "--login", "EDC", kUser};
    // The child's configuration root is the temporary folder, so it writes the same conf and key
    // that Settings names.
    o.env = {{"XDG_CONFIG_HOME", s.home.path().string()}, {"QT_QPA_PLATFORM", "offscreen"}};
    o.stdinText = std::string(kSecret) + "\n";
    ASSERT_EQ(sg::test::e2e::RunToEnd(o, std::chrono::seconds(60)), 0);
    ASSERT_EQ(StoredPassword(s, "EDC"), kSecret);

    // The INI line of the EDC password, copied under the ASF key.
    std::string ini = sg::test::TempDir::ReadFile(s.conf);
    const auto at = ini.find("password-EDC=");
    ASSERT_NE(at, std::string::npos) << ini;
    // The match may begin inside a longer key, so the line start is looked up. On the first line
    // rfind gives npos, and adding 1 wraps to 0.
    const auto lineStart = ini.rfind('\n', at) + 1;
    const auto lineEnd = ini.find('\n', at);
    const std::string line = ini.substr(lineStart, lineEnd - lineStart);
    std::string moved = line;
    // 13 is the length of "password-EDC=", so the sealed value is carried over unchanged.
    moved.replace(moved.find("password-EDC="), 13, "password-ASF=");
    const std::string value = line.substr(line.find('=') + 1);
    ASSERT_TRUE(sg::PasswordSeal::IsSealed(value)) << value;
    // Placed directly after the original line to stay in the same INI section.
    ini.insert(lineEnd == std::string::npos ? ini.size() : lineEnd + 1,
               moved + "\n" + "Username-ASF=" + kUser + "\n");
    {
        // The scope closes the stream, so the text is written out before the backend opens the
        // file.
        std::ofstream out(s.conf, std::ios::binary | std::ios::trunc);
        out << ini;
    }

    sg::qtshared::QtSettingsBackend backend(s.conf);
    // Without this, the empty result below could simply mean a missing entry.
    ASSERT_EQ(backend.Get(sg::kSectionUser, "User password-ASF"), value) << ini;  // the copy is in place
    EXPECT_EQ(StoredPassword(s, "ASF"), "");
    // The original still opens, so the edit harmed neither the file nor the key.
    EXPECT_EQ(StoredPassword(s, "EDC"), kSecret);
}

} // namespace
