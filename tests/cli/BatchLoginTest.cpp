// scenegrab-batch --login, run as a program.
#include <gtest/gtest.h>

#include "CliRig.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "qtshared/QtSettingsBackend.h"
#include "support/TextHas.h"

namespace {

using sg::test::CliRig;

using sg::test::Has;

// The password comes in on standard input and may not appear in the output or in the settings
// file. Qt writes the space in a settings key as "%20", hence "User%20password-EDC". The key for
// the seal lies in a file beside the settings.
TEST(BatchLogin, StoresUserAndSealedPasswordNeverShowingIt) {
    CliRig rig;
    const auto r = rig.Run({"--login", "EDC", "joe"}, "Pa55-word\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(Has(r.out + r.err, "Pa55-word"));
    const std::string settings = rig.SettingsText();
    EXPECT_TRUE(Has(settings, "Username-EDC=joe")) << settings;
    EXPECT_TRUE(Has(settings, "User%20password-EDC=")) << settings;
    EXPECT_FALSE(Has(settings, "Pa55-word")) << settings;
    EXPECT_TRUE(std::filesystem::exists(rig.config.path() / "Scenegrab" / "Scenegrab.key"));
}

// The login is stored by one run and found by the next, where the hint to set it no longer
// appears. Neither the printed links nor dest.txt may carry it: the scene line at index 6 must be
// the plain link of the fixture.
TEST(BatchLogin, ThenListFindsTheCredentialsButTheLinkFileHasNone) {
    CliRig rig;
    ASSERT_EQ(rig.Run({"--login", "EDC", "joe"}, "Pa55-word\r\n").exitCode, 0);
    rig.UseFixture("edc-3.6.2-crlf.htm");
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(Has(r.err, "Set your Username and password first")) << r.err;
    EXPECT_FALSE(Has(r.out + r.err, "Pa55-word"));
    EXPECT_FALSE(Has(r.out, "joe"));
    EXPECT_FALSE(Has(rig.work.read("dest.txt"), "joe"));
    EXPECT_EQ(r.OutLines().at(6),
              "1\t150100_102233.jpg\thttp://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=1&sid=EDC");
}

// User and password are stored as a pair. If the new name were written before sealing failed, joe
// would stand beside anna's password; the settings text must therefore be the same before and
// after.
TEST(BatchLogin, PasswordThatCannotBeSealedLeavesTheStoredPairAsItWas) {
    CliRig rig;
    ASSERT_EQ(rig.Run({"--login", "EDC", "anna"}, "old-pw\n").exitCode, 0);
    const std::string before = rig.SettingsText();
    std::filesystem::resize_file(rig.config.path() / "Scenegrab" / "Scenegrab.key", 5);  // a damaged key file

    const auto r = rig.Run({"--login", "EDC", "joe"}, "new-pw\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "scenegrab-batch: The key file")) << r.err;
    EXPECT_FALSE(Has(r.err, "Saved")) << r.err;
    EXPECT_EQ(rig.SettingsText(), before);
}

// Whatever the spelling, the entry is stored under "EDC", the name by which a listing's centre
// looks it up.
TEST(BatchLogin, CentreIsTakenInAnyCase) {
    for (const char* centre : {"edc", "Edc", "EDC"}) {
        CliRig rig;
        const auto r = rig.Run({"--login", centre, "joe"}, "pw\n");
        ASSERT_EQ(r.exitCode, 0) << centre << r.err;
        EXPECT_TRUE(Has(r.err, "Saved the user name and password for EDC\n")) << r.err;
        EXPECT_TRUE(Has(rig.SettingsText(), "Username-EDC=joe")) << rig.SettingsText();
    }
}

// A login for DLR counts for a DLR listing only; the EDC listing still brings the hint.
TEST(BatchLogin, CredentialsAreKeptPerCentre) {
    CliRig rig;
    ASSERT_EQ(rig.Run({"--login", "DLR", "anna"}, "x\n").exitCode, 0);
    rig.UseFixture("edc-3.6.2-crlf.htm");
    auto r = rig.List();
    EXPECT_TRUE(Has(r.err, "Set your Username and password first")) << r.err;  // none for EDC
    rig.UseFixture("dlr-3.1.1-lf.htm");
    r = rig.List();
    EXPECT_FALSE(Has(r.err, "Set your Username and password first")) << r.err;
}

// An empty line is a password of no characters and is stored. Input that ends before any line is a
// failure and must leave no settings file, which is why that half uses a rig of its own.
TEST(BatchLogin, EmptyLineStoresAnEmptyPasswordNoLineFails) {
    CliRig rig;
    auto r = rig.Run({"--login", "NSIDC", "guest"}, "\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(rig.SettingsText(), "Username-NSIDC=guest"));

    CliRig none;
    r = none.Run({"--login", "NSIDC", "guest"}, "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(none.config.path() / "Scenegrab" / "Scenegrab.conf"));
}

// What the desktop program reads back for the centre's password.
std::string StoredPassword(const CliRig& rig, const std::string& centre) {
    // Opens the same settings and key files with the program's own classes, so the password is
    // really unsealed. The backend and the seal are declared before the store that is built on
    // them and so outlive it.
    sg::qtshared::QtSettingsBackend backend(rig.config.path() / "Scenegrab" / "Scenegrab.conf");
    sg::PasswordSeal seal(rig.config.path() / "Scenegrab" / "Scenegrab.key");
    sg::SettingsStore store(backend, seal);
    return store.ReadSetting(sg::kSectionUser, sg::kUserPasswordPrefix + centre);
}

TEST(BatchLogin, PasswordIsTheFirstLineWithoutItsLineEnd) {
    // Only the line end goes, be it LF or CRLF, and it may be lacking altogether. Spaces at either
    // end belong to the password, and bytes beyond ASCII come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"first\nsecond\n", "first"}, {"Pa55\r\n", "Pa55"}, {"no-line-end", "no-line-end"},
        {"\n", ""},                    {" sp ace \n", " sp ace "}, {"p\xC3\xA4ss\n", "p\xC3\xA4ss"},
    };
    for (const auto& [input, password] : cases) {
        CliRig rig;
        ASSERT_EQ(rig.Run({"--login", "LARC", "u"}, input).exitCode, 0) << input;
        EXPECT_EQ(StoredPassword(rig, "LARC"), password) << input;
        EXPECT_FALSE(Has(rig.SettingsText(), "second"));
    }
}

} // namespace
