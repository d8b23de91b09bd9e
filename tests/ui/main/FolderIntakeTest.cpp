// A folder choice takes in that folder and nothing of the one before: its
// range, its listing, Begin only once the listing has been read in, and what
// is wrong with a listing that holds no scene.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <QAction>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/WindowRig.h"

namespace {

using sg::test::ListingFolderRig;
using sg::test::TempDir;

// Looks for a part of the text, as messages also carry details that the tests do not fix. The
// match is case-sensitive, and one message that has it is enough.
bool HasMessageWith(const sg::test::FakeDialogs& dialogs, const std::string& part) {
    for (const std::string& text : dialogs.texts())
        if (text.find(part) != std::string::npos) return true;
    return false;
}

// A second folder whose intake fails in one of the ways a user meets.
struct FailedFolderCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything. It gets a
    // fresh, empty folder and fills it before the window is told to choose it.
    void (*arrange)(TempDir&);
    const char* told;  // a part of the message the user gets
};
// GoogleTest finds this by the type's namespace and prints the name in failure reports instead of
// the bytes of the struct.
void PrintTo(const FailedFolderCase& c, std::ostream* os) { *os << c.name; }

class FailedIntake : public ::testing::TestWithParam<FailedFolderCase> {};

// Takes in a good folder, then one that fails, then the good one again. The state left by the
// first has to vanish in the second step, and the third shows that the failure does not stick.
TEST_P(FailedIntake, LeavesNothingOfThePreviousFolderAndBeginUnavailable) {
    ListingFolderRig rig;
    rig.work.write("lastfile", "2\r\n");
    auto& window = rig.OpenAndChooseFolder();
    ASSERT_EQ(window.Text(sg::listing::ListingBox::From), "2");
    ASSERT_EQ(window.ServerText(), "EDC");
    ASSERT_TRUE(rig.Button("cmdBegin")->isEnabled());
    // To and the progress bar get values other than their defaults, because the checks for an
    // empty box and 0 further down would otherwise pass without any reset.
    window.SetText(sg::listing::ListingBox::To, "3");
    window.SetProgressRange(0, 3);
    window.SetProgressValue(2);

    TempDir second;
    GetParam().arrange(second);
    // Drops what the first folder's intake said, so that the texts checked next belong to the
    // second.
    rig.dialogs.messages.clear();
    rig.dialogs.folderReplies.push_back(second.path().string());
    rig.Button("cmdBrowse")->click();

    EXPECT_TRUE(HasMessageWith(rig.dialogs, GetParam().told)) << ::testing::PrintToString(rig.dialogs.texts());
    EXPECT_FALSE(HasMessageWith(rig.dialogs, "Set your Username and password first"));
    // The window does move to the new folder even though its intake failed. Only the range,
    // listing details and progress fall back to their empty state.
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), second.folder());
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::To), "");
    EXPECT_EQ(window.GatewayVerCaption(), "EOS Gateway Ver: ");
    EXPECT_EQ(window.ServerText(), "undetermined");
    EXPECT_EQ(rig.Label("CountTxt")->text(), "0 of 0");
    EXPECT_EQ(rig.Find<QProgressBar>("ProgressBar1")->value(), 0);
    EXPECT_FALSE(rig.Button("cmdBegin")->isEnabled());

    // Neither a click nor Enter runs the previous folder's listing in the new one.
    rig.dialogs.messages.clear();
    // click() on a disabled button does nothing in Qt, so Return is sent to the window as a second
    // way to start a run.
    rig.Button("cmdBegin")->click();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(second.exists("dest.txt"));
    EXPECT_TRUE(rig.browser.navigated.empty());
    EXPECT_FALSE(window.BatchRunning());

    // The first folder again: Begin is back.
    rig.dialogs.folderReplies.push_back(rig.work.path().string());
    rig.Button("cmdBrowse")->click();
    EXPECT_TRUE(rig.Button("cmdBegin")->isEnabled());
    // The 2 is read from "lastfile" again, as the failed folder had emptied the box.
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "2");
    EXPECT_EQ(rig.Label("CountTxt")->text(), "0 of 3");
}

// Each case breaks the intake at a different point: no listing, a good listing that cannot be
// processed, a page without scenes and a file of no bytes. Each must be told with its own message.
INSTANTIATE_TEST_SUITE_P(
    Folders, FailedIntake,
    ::testing::Values(
        FailedFolderCase{"WithoutListing", [](TempDir&) {}, "No EOS Listing file in this directory"},
        FailedFolderCase{"ListingThatCannotBeRead",
                         [](TempDir& dir) {
                             // Binary mode keeps the CRLF line ends of the fixture as they are on
                             // every platform.
                             std::ifstream in(std::string(SG_FIXTURES_DIR) + "/listings/edc-3.6.2-crlf.htm",
                                              std::ios::binary);
                             // The empty braces make the end-of-stream iterator, so the whole file
                             // is copied. The listing itself is good, which leaves the blocked
                             // temp0.txt as the cause of the failure.
                             dir.write("EOS Data Gateway Listing.htm",
                                       std::string(std::istreambuf_iterator<char>(in), {}));
                             // temp0.txt cannot be written over a folder.
                             std::filesystem::create_directory(dir.path() / "temp0.txt");
                         },
                         "could not be read in"},
        FailedFolderCase{"ListingWithoutScenes",
                         [](TempDir& dir) {
                             // A well-formed page with a title and a body, so it is the lack of
                             // scene links that has to be noticed, not damage to the file.
                             dir.write("EOS Data Gateway Listing.htm",
                                       "<html><head><title>Sign in</title></head>\r\n<body>Please sign in</body></html>\r\n");
                         },
                         "holds no browse link of a scene"},
        FailedFolderCase{"EmptyListing", [](TempDir& dir) { dir.write("EOS Data Gateway Listing.htm", ""); },
                         "the listing is empty"}),
    [](const ::testing::TestParamInfo<FailedFolderCase>& c) { return std::string(c.param.name); });

// Before each choice the boxes hold values that the new folder would not give, so a value carried
// over shows up at once.
TEST(FolderRange, EveryFolderChoiceGivesTheNewFoldersRange) {
    ListingFolderRig rig;
    auto& window = rig.OpenAndChooseFolder();
    window.SetText(sg::listing::ListingBox::From, "3");
    window.SetText(sg::listing::ListingBox::To, "3");

    // Another folder with the same listing, without "lastfile": the run covers the listing.
    TempDir second;
    // The listing is the same in both folders, so a difference in the range can come only from
    // "lastfile" and not from the scenes.
    second.write("EOS Data Gateway Listing.htm", rig.work.read("EOS Data Gateway Listing.htm"));
    rig.dialogs.folderReplies.push_back(second.path().string());
    rig.Button("cmdBrowse")->click();
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::To), "");
    EXPECT_TRUE(rig.Button("cmdBegin")->isEnabled());

    // With "lastfile": From from it, To empty.
    window.SetText(sg::listing::ListingBox::To, "1");
    // The folder is already the current one. Choosing it again must still read it afresh, or the
    // new "lastfile" would go unnoticed and To would stay at 1.
    second.write("lastfile", "2\r\n");
    rig.dialogs.folderReplies.push_back(second.path().string());
    rig.Button("cmdBrowse")->click();
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "2");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::To), "");

    // A cancelled choice changes nothing.
    window.SetText(sg::listing::ListingBox::To, "3");
    // No folder reply was queued for this click, and that is what makes it a cancelled choice.
    rig.Button("cmdBrowse")->click();
    EXPECT_EQ(window.Text(sg::listing::ListingBox::From), "2");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::To), "3");
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), second.folder());
}

// The folder chosen last has no listing, so there is nothing to run a batch over. The user must
// get the reason rather than a button that does nothing.
TEST(FolderRange, FetchMissingOnAFolderNotReadInSaysWhy) {
    ListingFolderRig rig;
    auto& window = rig.OpenAndChooseFolder();
    TempDir empty;
    rig.dialogs.folderReplies.push_back(empty.path().string());
    rig.Button("cmdBrowse")->click();
    // The choice of the empty folder has brought its own message. Clearing it makes sure that the
    // text found below comes from the button.
    rig.dialogs.messages.clear();
    window.findChild<QAction*>("mnuRunReport")->trigger();
    ASSERT_NE(window.RunReport(), nullptr);
    auto* fetch = window.RunReport()->findChild<QPushButton*>("cmdFetchMissing");
    ASSERT_NE(fetch, nullptr);
    // A disabled button ignores click(), so it is enabled by hand. This way the check behind the
    // button is tested, whatever state the window gave it.
    fetch->setEnabled(true);
    fetch->click();
    EXPECT_TRUE(HasMessageWith(rig.dialogs, "has not been read in")) << ::testing::PrintToString(rig.dialogs.texts());
    // No output file and no running batch: the message comes instead of a run, not in addition to
    // one.
    EXPECT_FALSE(empty.exists("dest.txt"));
    EXPECT_FALSE(window.BatchRunning());
}

} // namespace
