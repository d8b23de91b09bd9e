/*
 * Drives the login dialog as a user would, by clicks and keys on its child widgets, and checks
 * what it shows and what reaches the settings store. Each test stacks a settings backend, a
 * password seal with its key file in a temporary folder, a store over both, and the dialog on top.
 * A login lives in the section "User Properties" under two keys that end in the centre's name, so
 * the tests write and read these keys directly to see the dialog's work from the other side. The
 * failure path is followed through the report callback, which must be set before Save is pressed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleFactory>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"
#include "ui/dialogs/LoginPropDialog.h"
#include "qtshared/QtSettingsBackend.h"

namespace {

using sg::ui::LoginPropDialog;

// Counts writes and can be told to refuse them.
class WatchedSettings : public sg::test::MemorySettings {
public:
    // The count goes up before the refusal, so an attempt that throws is counted too. Zero writes
    // therefore means that nobody even tried, and a refused write leaves the map as it was.
    void Set(const std::string& section, const std::string& key, const std::string& value) override {
        ++writes;
        if (refuse) throw sg::StepError("cannot write the settings file (test)");
        MemorySettings::Set(section, key, value);
    }
    int writes = 0;
    bool refuse = false;
};

// Settings in an INI file of a temporary folder, sealed under a key file there.
struct IniRig {
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The folder must exist before the two paths are taken from it, and the store refers
    // to the backend and the seal, so it comes last.
    sg::test::TempDir dir;
    sg::qtshared::QtSettingsBackend backend{dir.path() / "Scenegrab.conf"};
    sg::PasswordSeal seal{dir.path() / "Scenegrab.key"};
    sg::SettingsStore store{backend, seal};
};

struct Controls {
    // findChild gives null when the object name or the widget type does not match, so a control
    // renamed in the dialog fails here in each test that builds a Controls.
    explicit Controls(LoginPropDialog& d)
        : servers(d.findChild<QComboBox*>("cmbServers")),
          name(d.findChild<QLineEdit*>("txtUserName")),
          password(d.findChild<QLineEdit*>("txtUserPassword")),
          save(d.findChild<QPushButton*>("cmdSave")),
          cancel(d.findChild<QPushButton*>("cmdLoginCancel")) {
        EXPECT_TRUE(servers && name && password && save && cancel);
    }
    // findText gives -1 for a centre that is not in the list. ASSERT_GE leaves only this method,
    // not the calling test, and it compiles only in a function that returns void.
    void Pick(const char* centre) {
        int i = servers->findText(centre);
        ASSERT_GE(i, 0) << centre;
        // A change from code emits the index-changed signals but not activated(), which Qt keeps
        // for the user's own choice. Picking the centre that is already current emits neither.
        servers->setCurrentIndex(i);
    }
    // The boxes may hold a stored login, and keyClicks adds to what is there, so each box is
    // cleared first. An empty string leaves its box empty.
    void Type(const QString& n, const QString& p) {
        name->clear();
        QTest::keyClicks(name, n);
        password->clear();
        QTest::keyClicks(password, p);
    }
    QComboBox* servers;
    QLineEdit* name;
    QLineEdit* password;
    QPushButton* save;
    QPushButton* cancel;
};

// Shows the dialog, types a pair for `centre` and presses Save; gives the
// failure reports shown meanwhile (each for the dialog itself).
std::vector<QString> SaveReporting(LoginPropDialog& dialog, const char* centre, const QString& name,
                                   const QString& password) {
    std::vector<QString> reports;
    dialog.SetFailureReport([&](QWidget* owner, const QString& text) {
        EXPECT_EQ(owner, &dialog);
        reports.push_back(text);
    });
    dialog.show();
    Controls c(dialog);
    c.Pick(centre);
    c.Type(name, password);
    QTest::mouseClick(c.save, Qt::LeftButton);
    // The callback holds a reference to the local vector, which is gone for the dialog's purposes
    // once this function returns. A caller may press Save again on the same dialog, so the
    // callback is taken out first.
    dialog.SetFailureReport(nullptr);
    return reports;
}

TEST(LoginPropDialog, WindowAndControlsAsLaidOut) {
    sg::test::MemorySettings backend;
    sg::test::TempDir dir;
    sg::PasswordSeal seal(dir.path() / "key");
    sg::SettingsStore store(backend, seal);
    LoginPropDialog dialog(store);

    EXPECT_EQ(dialog.objectName(), "frmLoginProp");
    EXPECT_EQ(dialog.windowTitle(), "Login Properties");
    // Equal minimum and maximum fix the size, and the absolute places below count on it: the text
    // boxes end at 104 + 129 = 233 of 245 across, the buttons at 96 + 17 = 113 of 122 down.
    EXPECT_EQ(dialog.minimumSize(), QSize(245, 122));
    EXPECT_EQ(dialog.maximumSize(), QSize(245, 122));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    struct Place {
        const char* name;
        const char* text;  // nullptr for the boxes and the list
        QRect geometry;
    } places[] = {
        {"Label1", "ServerName", QRect(16, 24, 73, 17)},
        {"cmbServers", nullptr, QRect(104, 24, 105, 21)},
        {"lblUserName", "User Name: ", QRect(16, 48, 81, 17)},
        {"txtUserName", nullptr, QRect(104, 48, 129, 19)},
        {"lblUserPassword", "User password: ", QRect(16, 72, 89, 17)},
        {"txtUserPassword", nullptr, QRect(104, 72, 129, 19)},
        {"cmdSave", "Save", QRect(40, 96, 57, 17)},
        {"cmdLoginCancel", "Cancel", QRect(120, 96, 49, 17)},
    };
    for (const auto& p : places) {
        auto* w = dialog.findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.geometry) << p.name;
        if (!p.text) continue;
        // The cast gives null for the other widget type, so each row with a text is compared by
        // just one of these two lines. The blank at the end of "User Name: " is part of the
        // comparison.
        if (auto* l = qobject_cast<QLabel*>(w)) { EXPECT_EQ(l->text(), p.text); }
        if (auto* b = qobject_cast<QPushButton*>(w)) { EXPECT_EQ(b->text(), p.text); }
    }

    Controls c(dialog);
    QStringList entries;
    for (int i = 0; i < c.servers->count(); ++i) entries << c.servers->itemText(i);
    // The order counts as well as the names: ASF must stay at index 0, where the dialog opens when
    // no start centre is set.
    EXPECT_EQ(entries, QStringList({"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC"}));
    EXPECT_FALSE(c.servers->isEditable());
    EXPECT_EQ(c.password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(c.name->echoMode(), QLineEdit::Normal);
}

TEST(LoginPropDialog, NothingStoredOpensOnAsfWithEmptyBoxes) {
    IniRig rig;
    LoginPropDialog dialog(rig.store);
    dialog.show();
    Controls c(dialog);
    EXPECT_EQ(c.servers->currentIndex(), 0);
    EXPECT_EQ(c.servers->currentText(), "ASF");
    EXPECT_EQ(c.name->text(), "");
    EXPECT_EQ(c.password->text(), "");
}

TEST(LoginPropDialog, SavedPairComesBackForItsCentreOnly) {
    IniRig rig;
    {
        // This dialog lives only inside the block, so the second one below cannot owe its texts to
        // these boxes.
        LoginPropDialog dialog(rig.store);
        dialog.show();
        Controls c(dialog);
        c.Pick("DLR");
        c.Type("anna", "s3cret word");
        QTest::mouseClick(c.save, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Stored in the INI file, the password sealed.
    const std::string ini = sg::test::TempDir::ReadFile(rig.dir.path() / "Scenegrab.conf");
    EXPECT_NE(ini.find("anna"), std::string::npos) << ini;
    // Only the part before the blank is searched for, so the way the file writes a blank cannot
    // hide an unsealed password.
    EXPECT_EQ(ini.find("s3cret"), std::string::npos) << ini;

    // A fresh store over the same file, as after a restart.
    sg::qtshared::QtSettingsBackend backend(rig.dir.path() / "Scenegrab.conf");
    // The new store shares the old seal and so the same key file, without which the stored
    // password could not be opened again.
    sg::SettingsStore store(backend, rig.seal);
    EXPECT_EQ(store.ReadSetting("User Properties", "Username-DLR"), "anna");
    EXPECT_EQ(store.ReadSetting("User Properties", "User password-DLR"), "s3cret word");

    LoginPropDialog dialog(store);
    dialog.show();
    Controls c(dialog);
    EXPECT_EQ(c.servers->currentText(), "ASF");
    EXPECT_EQ(c.name->text(), "");
    c.Pick("DLR");
    EXPECT_EQ(c.name->text(), "anna");
    EXPECT_EQ(c.password->text(), "s3cret word");
    EXPECT_EQ(c.password->echoMode(), QLineEdit::Password);
    EXPECT_NE(c.password->displayText(), "s3cret word");
    // ASF has nothing stored, so the boxes must go empty. If DLR's login stayed in them, the next
    // Save would file it under ASF.
    c.Pick("ASF");
    EXPECT_EQ(c.name->text(), "");
    EXPECT_EQ(c.password->text(), "");
}

TEST(LoginPropDialog, EnterInTheBoxesSaves) {
    IniRig rig;
    LoginPropDialog dialog(rig.store);
    dialog.show();
    Controls c(dialog);
    c.Pick("EDC");
    c.Type("anna", "word");
    // The key goes to the password box and not to the button, so this covers saving without the
    // mouse.
    QTest::keyClick(c.password, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rig.store.ReadSetting("User Properties", "Username-EDC"), "anna");
    EXPECT_EQ(rig.store.ReadSetting("User Properties", "User password-EDC"), "word");
}

TEST(LoginPropDialog, PickingAnotherCentreDropsTypedTexts) {
    IniRig rig;
    rig.store.WriteSetting("User Properties", "Username-EDC", "ed");
    rig.store.WriteSetting("User Properties", "User password-EDC", "pw-ed");
    LoginPropDialog dialog(rig.store);
    dialog.show();
    Controls c(dialog);
    c.Pick("EDC");
    c.Type("typed", "typed-pw");
    // The pick reloads both boxes from the store and keeps no draft for the centre left behind:
    // the name goes from "typed" to empty for GSFC, then to "ed" on the return to EDC.
    c.Pick("GSFC");
    EXPECT_EQ(c.name->text(), "");
    c.Pick("EDC");
    EXPECT_EQ(c.name->text(), "ed");
    EXPECT_EQ(c.password->text(), "pw-ed");
}

TEST(LoginPropDialog, EmptiedPasswordIsStoredForThatCentreOnly) {
    IniRig rig;
    // Two centres get different logins, so a save that touched the wrong one, or both, would show.
    for (const char* centre : {"ASF", "NSIDC"}) {
        rig.store.WriteSetting("User Properties", std::string("Username-") + centre, std::string("u-") + centre);
        rig.store.WriteSetting("User Properties", std::string("User password-") + centre, std::string("p-") + centre);
    }
    LoginPropDialog dialog(rig.store);
    dialog.show();
    Controls c(dialog);
    c.Pick("NSIDC");
    EXPECT_EQ(c.password->text(), "p-NSIDC");
    // Only the password is emptied. The name box still holds "u-NSIDC" from the pick, and Save
    // must keep that name.
    c.password->clear();
    QTest::mouseClick(c.save, Qt::LeftButton);

    EXPECT_EQ(rig.store.ReadSetting("User Properties", "Username-NSIDC"), "u-NSIDC");
    // An empty password is accepted, unlike an empty user name. A key that was never stored also
    // reads as empty, so this does not tell the two apart.
    EXPECT_EQ(rig.store.ReadSetting("User Properties", "User password-NSIDC"), "");
    EXPECT_EQ(rig.store.ReadSetting("User Properties", "User password-ASF"), "p-ASF");
    EXPECT_EQ(rig.store.ReadSetting("User Properties", "Username-ASF"), "u-ASF");
}

TEST(LoginPropDialog, EscCancelAndCloseBoxCloseWithoutWriting) {
    enum class Way { Esc, Cancel, CloseBox };
    for (Way way : {Way::Esc, Way::Cancel, Way::CloseBox}) {
        // Each way of closing gets its own backend, so a write made by one cannot be blamed on the
        // next.
        WatchedSettings backend;
        sg::test::TempDir dir;
        sg::PasswordSeal seal(dir.path() / "key");
        sg::SettingsStore store(backend, seal);
        LoginPropDialog dialog(store);
        dialog.show();
        Controls c(dialog);
        c.Pick("LARC");
        c.Type("someone", "pw");
        switch (way) {
        case Way::Esc: QTest::keyClick(c.name, Qt::Key_Escape); break;
        case Way::Cancel: QTest::mouseClick(c.cancel, Qt::LeftButton); break;
        case Way::CloseBox: dialog.close(); break;
        }
        EXPECT_FALSE(dialog.isVisible()) << static_cast<int>(way);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(backend.writes, 0);
        EXPECT_TRUE(backend.values.empty());
    }
}

TEST(LoginPropDialog, OpeningAgainStartsAtAsfWithTheStoredPair) {
    IniRig rig;
    rig.store.WriteSetting("User Properties", "Username-ASF", "alaska-user");
    LoginPropDialog dialog(rig.store);
    dialog.show();
    Controls c(dialog);
    c.Pick("JPL");
    c.Type("x", "y");
    // reject() only hides the dialog. The same object is shown again, so the centre and the boxes
    // have to be reset on showing, not just in the constructor.
    dialog.reject();
    dialog.show();
    EXPECT_EQ(c.servers->currentText(), "ASF");
    EXPECT_EQ(c.name->text(), "alaska-user");
    EXPECT_EQ(c.password->text(), "");
}

TEST(LoginPropDialog, PasswordShowsAnAsteriskPerCharacterInEveryStyle) {
    // The style belongs to the whole application, so it is noted here and put back at the end for
    // the tests that follow.
    const QString styleBefore = QApplication::style()->name();
    const QStringList styles = QStyleFactory::keys();
    ASSERT_FALSE(styles.isEmpty());
    for (const QString& name : styles) {
        SCOPED_TRACE(name.toStdString());
        // The character that masks a password is a hint of the style, so each style could bring
        // its own. The style is set before the dialog is built.
        QApplication::setStyle(name);
        sg::test::MemorySettings backend;
        sg::test::TempDir dir;
        sg::PasswordSeal seal(dir.path() / "key");
        sg::SettingsStore store(backend, seal);
        LoginPropDialog dialog(store);
        dialog.show();
        Controls c(dialog);
        c.Type("anna", "pw s#");
        EXPECT_EQ(c.password->displayText(), "*****");
        EXPECT_EQ(c.password->text(), "pw s#");
        // Six bytes of UTF-8 make three characters (1 + 2 + 3 bytes), so three asterisks are due,
        // not six.
        c.password->setText(QString::fromUtf8("p\xC3\xA4\xE2\x82\xAC"));  // characters beyond ASCII
        EXPECT_EQ(c.password->displayText(), "***");
    }
    QApplication::setStyle(styleBefore);
}

TEST(LoginPropDialog, PasswordThatCannotBeSealedLeavesTheStoredPairAsItWas) {
    IniRig rig;
    rig.store.WriteLogin("EDC", "anna", "old-pw");
    const std::string before = sg::test::TempDir::ReadFile(rig.dir.path() / "Scenegrab.conf");
    // The damage comes after the first login was sealed, so there is an old pair to protect. The
    // same seal object has already worked once and must still notice it.
    std::filesystem::resize_file(rig.dir.path() / "Scenegrab.key", 5);  // a damaged key file

    LoginPropDialog dialog(rig.store);
    const std::vector<QString> reports = SaveReporting(dialog, "EDC", "joe", "new-pw");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].startsWith("The login of EDC could not be saved: ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("key file")) << reports[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // The whole file is compared, since a name written before the sealing failed would leave "joe"
    // beside anna's password.
    EXPECT_EQ(sg::test::TempDir::ReadFile(rig.dir.path() / "Scenegrab.conf"), before);  // neither name nor password
}

TEST(LoginPropDialog, StoreThatCannotWriteIsReportedAndTheDialogStaysOpen) {
    WatchedSettings backend;
    backend.refuse = true;
    sg::test::TempDir dir;
    sg::PasswordSeal seal(dir.path() / "key");
    sg::SettingsStore store(backend, seal);
    LoginPropDialog dialog(store);
    const std::vector<QString> reports = SaveReporting(dialog, "EOSDIS", "u", "p");
    Controls c(dialog);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains("EOSDIS")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("cannot write the settings file")) << reports[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(c.name->text(), "u");  // typed texts kept for another try

    // The second click types nothing anew: the pair stored below comes from the texts that the
    // failed save left in the boxes.
    backend.refuse = false;
    QTest::mouseClick(c.save, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(store.ReadSetting("User Properties", "Username-EOSDIS"), "u");
    EXPECT_EQ(store.ReadSetting("User Properties", "User password-EOSDIS"), "p");
}

TEST(LoginPropDialog, OpensOnTheWorkingFoldersCentreAndRefusesAnEmptyUserName) {
    sg::test::MemorySettings backend;
    sg::test::TempDir dir;
    sg::PasswordSeal seal(dir.path() / "key");
    sg::SettingsStore store(backend, seal);
    store.WriteSetting("User Properties", "Username-EDC", "anna");
    LoginPropDialog dialog(store);
    dialog.SetStartCentre("EDC");
    dialog.show();
    Controls c(dialog);
    EXPECT_EQ(c.servers->currentText(), "EDC");
    EXPECT_EQ(c.name->text(), "anna");
    dialog.close();
    // Closing only hides the dialog, so the pointers in the Controls stay good and the start
    // centre is still set.
    dialog.show();  // each opening again on that centre
    EXPECT_EQ(c.servers->currentText(), "EDC");
    dialog.close();

    // A centre outside the list ("undetermined", "STAC"): ASF as before.
    LoginPropDialog other(store);
    other.SetStartCentre("undetermined");
    other.show();
    EXPECT_EQ(Controls(other).servers->currentText(), "ASF");
    other.close();

    LoginPropDialog refusing(store);
    // The name is two blanks rather than an empty string, so the refusal must also cover a name
    // made of blanks. Neither key may be written, not even the password, which is valid by itself.
    const std::vector<QString> reports = SaveReporting(refusing, "DLR", "  ", "secret");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains("user name")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("DLR")) << reports[0].toStdString();
    EXPECT_TRUE(refusing.isVisible());
    EXPECT_EQ(store.ReadSetting("User Properties", "Username-DLR"), "");
    EXPECT_EQ(store.ReadSetting("User Properties", "User password-DLR"), "");
}

} // namespace
