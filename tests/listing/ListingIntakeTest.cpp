#include "listing/ListingIntake.h"

#include <gtest/gtest.h>

#include "ListingRig.h"
#include "state/StepError.h"

namespace {

using sg::test::ListingRig;

const char* const kNoListing = "No EOS Listing file in this directory";
const char* const kNoCredentials = "Set your Username and password first, or skip if you use GUEST account";

std::string EdcListing(const std::string& version = "3.6.2") {
    return "<!-- saved from url=(0040)http://edcimswww.cr.usgs.gov/pub/x -->\r\n<HTML>\r\n"
           "Created by EOS Data Gateway version " + version + "<BR>\r\n</HTML>\r\n";
}

std::string StoredWorkfolder(ListingRig& rig) {
    return rig.store.ReadSetting(sg::kSectionDirectories, sg::kKeyWorkfolder);
}

// --- The folder chooser -----------------------------------------------------

TEST(BrowseForWorkFolder, CancelledChooserChangesNothing) {
    ListingRig rig;
    rig.state.workFolder = "/old/folder/";
    rig.window.texts[sg::listing::ListingBox::WorkFolder] = "/old/folder/";
    rig.window.folderReplies.push_back(std::nullopt);

    sg::listing::BrowseForWorkFolder(rig.ctx);

    ASSERT_EQ(rig.window.folderTitles.size(), 1u);
    EXPECT_EQ(rig.window.folderTitles[0], "Choose working folder");
    EXPECT_EQ(rig.window.folderStarts[0], "/old/folder/");
    EXPECT_EQ(rig.state.workFolder, "/old/folder/");
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::WorkFolder], "/old/folder/");
    EXPECT_TRUE(rig.settings.values.empty());
    EXPECT_TRUE(rig.window.messages.empty());
}

TEST(BrowseForWorkFolder, ChosenFolderIsTakenIn) {
    ListingRig rig;
    rig.WriteListing(EdcListing());
    rig.StoreCredentials("EDC", "u", "p");
    rig.window.folderReplies.push_back(rig.work.path().string());

    sg::listing::BrowseForWorkFolder(rig.ctx);

    EXPECT_EQ(rig.state.workFolder, rig.work.folder());
    EXPECT_EQ(rig.window.serverIndex, 2);
    EXPECT_EQ(rig.state.gatewayVersion, "3.6.2");
    EXPECT_TRUE(rig.window.messages.empty());
}

TEST(BrowseForWorkFolder, FailedStepIsReportedAndNamed) {
    ListingRig rig;
    rig.WriteListing("");  // its first line cannot be read
    rig.window.folderReplies.push_back(rig.work.path().string());

    EXPECT_NO_THROW(sg::listing::BrowseForWorkFolder(rig.ctx));

    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].icon, sg::MsgIcon::Critical);
    EXPECT_NE(rig.window.messages[0].text.find("first line"), std::string::npos) << rig.window.messages[0].text;
    EXPECT_NE(rig.window.messages[0].text.find(sg::listing::kListingFileName), std::string::npos);
    // What was done before the failing step stays done; the channels are free again.
    EXPECT_EQ(StoredWorkfolder(rig), rig.work.folder());
    EXPECT_FALSE(rig.files.IsOpen(1));
    EXPECT_FALSE(rig.files.IsOpen(2));
}

// --- Folder, setting and the listing check ----------------------------------

TEST(IntakeFolder, SeparatorIsAppendedOnceAndStored) {
    for (const bool withSeparator : {false, true}) {
        ListingRig rig;
        rig.WriteListing(EdcListing());
        const std::string chosen = rig.work.path().string() + (withSeparator ? "/" : "");
        EXPECT_TRUE(sg::listing::IntakeFolder(rig.ctx, chosen));
        EXPECT_EQ(rig.state.workFolder, rig.work.folder());
        EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::WorkFolder], rig.work.folder());
        EXPECT_EQ(StoredWorkfolder(rig), rig.work.folder());
        EXPECT_EQ(rig.state.listingPath, rig.work.folder() + sg::listing::kListingFileName);
    }
    ListingRig root;
    EXPECT_FALSE(sg::listing::IntakeFolder(root.ctx, "/"));
    EXPECT_EQ(root.state.workFolder, "/");
}

TEST(IntakeFolder, FolderWithoutListingIsStillTheWorkingFolder) {
    ListingRig rig;
    rig.state.gatewayHost = "kept.example";
    rig.window.texts[sg::listing::ListingBox::From] = "5";
    rig.work.write("lastfile", " 57 \r\n");

    EXPECT_FALSE(rig.Intake());

    EXPECT_EQ(rig.window.messageTexts(), std::vector<std::string>{kNoListing});
    EXPECT_EQ(rig.window.messages[0].buttons, sg::MsgButtons::Ok);
    EXPECT_EQ(rig.state.workFolder, rig.work.folder());
    EXPECT_EQ(StoredWorkfolder(rig), rig.work.folder());
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::From], "5");  // stopped before the resume index
    EXPECT_EQ(rig.window.serverIndex, 8);
    EXPECT_EQ(rig.state.gatewayHost, "kept.example");
    EXPECT_FALSE(rig.work.exists("temp0.txt"));
}

// --- The resume index -------------------------------------------------------

TEST(IntakeFolder, ResumeIndexGoesIntoTheFromBox) {
    ListingRig rig;
    rig.WriteListing(EdcListing());
    rig.work.write("lastfile", " 57 \r\n");
    rig.window.texts[sg::listing::ListingBox::From] = "3";
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::From], "57");
}

TEST(IntakeFolder, WithoutLastfileTheFromBoxKeepsItsText) {
    ListingRig rig;
    rig.WriteListing(EdcListing());
    rig.window.texts[sg::listing::ListingBox::From] = "abc";
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::From], "abc");
}

TEST(IntakeFolder, NegativeResumeIndexIsShownAsItsNumberText) {
    ListingRig rig;
    rig.WriteListing(EdcListing());
    rig.work.write("lastfile", "-3 \r\n");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::From], "-3");
}

TEST(IntakeFolder, UnusableLastfileStopsTheIntakeThere) {
    for (const char* content : {"", " 40000 \r\n"}) {
        ListingRig rig;
        rig.WriteListing(EdcListing());
        rig.work.write("lastfile", content);
        rig.window.texts[sg::listing::ListingBox::From] = "9";
        try {
            rig.Intake();
            ADD_FAILURE() << "no failure for lastfile holding \"" << content << "\"";
        } catch (const sg::StepError& e) {
            EXPECT_NE(std::string(e.what()).find("lastfile"), std::string::npos) << e.what();
        }
        EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::From], "9");
        EXPECT_EQ(rig.window.serverIndex, 8);        // detection not reached
        EXPECT_EQ(StoredWorkfolder(rig), rig.work.folder());
        EXPECT_FALSE(rig.work.exists("temp0.txt"));
        EXPECT_FALSE(rig.files.IsOpen(1));
    }
}

// --- Data centre, gateway host and credentials ------------------------------

TEST(IntakeFolder, DetectedCentreSetsHostAndCredentials) {
    ListingRig rig;
    rig.UseFixture("dlr-3.1.1-lf.htm");
    rig.StoreCredentials("DLR", "anna", "s3cret");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.serverIndex, 1);
    EXPECT_EQ(rig.state.gatewayHost, "ims.dfd.dlr.de:8443");
    EXPECT_EQ(rig.state.userName, "anna");
    EXPECT_EQ(rig.state.userPassword, "s3cret");
    EXPECT_TRUE(rig.window.messages.empty());
}

TEST(IntakeFolder, JplClearsTheGatewayHost) {
    ListingRig rig;
    rig.state.gatewayHost = "ims.dfd.dlr.de:8443";
    rig.state.hostKey = "ims";
    rig.WriteListing("<!-- saved from url=(0030)http://eos.jpl.nasa.gov/larc -->\r\n");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.ServerText(), "JPL");
    EXPECT_EQ(rig.state.gatewayHost, "");
    EXPECT_EQ(rig.state.hostKey, "ims");
}

TEST(IntakeFolder, UndeterminedKeepsTheEarlierHostAndAsksForCredentials) {
    ListingRig rig;
    rig.StoreCredentials("DLR", "anna", "s3cret");
    rig.UseFixture("dlr-3.1.1-lf.htm");
    ASSERT_TRUE(rig.Intake());
    rig.WriteListing("<!-- saved from url=(0020)http://elsewhere.org/ -->\r\n");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.ServerText(), "undetermined");
    EXPECT_EQ(rig.state.gatewayHost, "ims.dfd.dlr.de:8443");
    EXPECT_EQ(rig.state.userName, "");
    EXPECT_EQ(rig.state.userPassword, "");
    EXPECT_EQ(rig.window.messageTexts(), std::vector<std::string>{kNoCredentials});
}

TEST(IntakeFolder, CredentialsMessageOnlyWhenBothAreEmpty) {
    struct Case {
        const char* user;
        const char* password;
        bool message;
    };
    for (const Case c : {Case{"", "", true}, Case{"u", "", false}, Case{"", "p", false}, Case{"u", "p", false}}) {
        ListingRig rig;
        rig.WriteListing(EdcListing());
        rig.StoreCredentials("EDC", c.user, c.password);
        ASSERT_TRUE(rig.Intake());
        EXPECT_EQ(rig.window.messages.size(), c.message ? 1u : 0u) << c.user << "/" << c.password;
        if (c.message) {
            EXPECT_EQ(rig.window.messages[0].text, kNoCredentials);
            EXPECT_EQ(rig.window.messages[0].buttons, sg::MsgButtons::Ok);
        }
        EXPECT_EQ(rig.state.gatewayVersion, "3.6.2");  // the intake went on
    }
}

TEST(IntakeFolder, StoredPasswordIsSealedAndReadBackPlain) {
    ListingRig rig;
    rig.WriteListing(EdcListing());
    rig.StoreCredentials("EDC", "u", "pw-123");
    const std::string stored = rig.settings.values[{"User Properties", "User password-EDC"}];
    EXPECT_EQ(stored.find("pw-123"), std::string::npos);
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.state.userPassword, "pw-123");
}

TEST(IntakeFolder, LoneLfListingIsOneFirstLine) {
    // The EDC host appears only on the third LF-separated line: with lone LFs it
    // is still part of the first line.
    ListingRig rig;
    rig.WriteListing("<HTML>\n<BODY>\nhttp://edcimswww.cr.usgs.gov/pub/x\nCreated by EOS Data Gateway version 3.6.1<BR>\n");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.ServerText(), "EDC");
    EXPECT_EQ(rig.state.gatewayVersion, "3.6.1");

    ListingRig crlf;
    crlf.WriteListing("<HTML>\r\nhttp://edcimswww.cr.usgs.gov/pub/x\r\n");
    ASSERT_TRUE(crlf.Intake());
    EXPECT_EQ(crlf.window.ServerText(), "undetermined");
}

TEST(IntakeFolder, EmptyListingFailsAtItsFirstLine) {
    ListingRig rig;
    rig.WriteListing("");
    EXPECT_THROW(rig.Intake(), sg::StepError);
    EXPECT_EQ(rig.window.serverIndex, 8);
    EXPECT_FALSE(rig.work.exists("temp0.txt"));
    EXPECT_FALSE(rig.files.IsOpen(1));
}

// --- Normalisation and the gateway version ----------------------------------

TEST(NormaliseListing, WritesCrLfLineEnds) {
    ListingRig rig;
    rig.WriteListing("a\nb\r\nc\rd");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.state.temp0Path, rig.work.folder() + "temp0.txt");
    EXPECT_EQ(rig.work.read("temp0.txt"), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(NormaliseListing, CrLfListingPassesUnchanged) {
    ListingRig rig;
    const std::string listing = sg::test::ReadFixture("edc-3.6.2-crlf.htm");
    rig.WriteListing(listing);
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.work.read("temp0.txt"), listing);
}

TEST(NormaliseListing, LoneLfListingComesOutWithCrLf) {
    ListingRig rig;
    const std::string listing = sg::test::ReadFixture("dlr-3.1.1-lf.htm");
    ASSERT_EQ(listing.find('\r'), std::string::npos);
    rig.WriteListing(listing);
    ASSERT_TRUE(rig.Intake());
    std::string expected;
    for (char c : listing) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(rig.work.read("temp0.txt"), expected + "\r\n");  // the last LF, then the line end
}

// The version is shown once: a second folder's version replaces the first's
// (it was appended at every choice: "3.6.2 3.6.2 3.6.2 3.").
TEST(NormaliseListing, VersionCaptionShowsTheLastVersionOnce) {
    ListingRig rig;
    rig.WriteListing(EdcListing("3.6.2"));
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.state.gatewayVersion, "3.6.2");
    EXPECT_EQ(rig.window.gatewayVerCaption, "EOS Gateway Ver:  3.6.2");

    rig.WriteListing(EdcListing("3.1.1"));
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.state.gatewayVersion, "3.1.1");
    EXPECT_EQ(rig.window.gatewayVerCaption, "EOS Gateway Ver:  3.1.1");
    rig.WriteListing(EdcListing("3.1.1"));
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.window.gatewayVerCaption, "EOS Gateway Ver:  3.1.1");

    // No version line: version and caption keep their values.
    rig.WriteListing("<!-- http://edcimswww.cr.usgs.gov/ -->\r\n<HTML></HTML>\r\n");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.state.gatewayVersion, "3.1.1");
    EXPECT_EQ(rig.window.gatewayVerCaption, "EOS Gateway Ver:  3.1.1");
}

TEST(NormaliseListing, LastVersionLineDecidesAndMarkupStays) {
    ListingRig rig;
    rig.WriteListing("x\r\nCreated by EOS Data Gateway version 3.6.2<BR>\r\n"
                     "<P>Created by EOS Data Gateway version 3.6 .1 </P><BR><BR>\r\n");
    ASSERT_TRUE(rig.Intake());
    EXPECT_EQ(rig.state.gatewayVersion, "<P>3.6.1</P>");
    EXPECT_EQ(rig.window.gatewayVerCaption, "EOS Gateway Ver:  <P>3.6.1</P>");
}

TEST(NormaliseListing, UnwritableTemp0FailsNamingIt) {
    ListingRig rig;
    rig.WriteListing(EdcListing());
    std::filesystem::create_directory(rig.work.path() / "temp0.txt");  // a folder in its place
    try {
        rig.Intake();
        FAIL() << "no failure";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("temp0.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rig.window.ServerText(), "EDC");  // the steps before stay done
    EXPECT_FALSE(rig.files.IsOpen(1));
    EXPECT_FALSE(rig.files.IsOpen(2));
}

} // namespace
