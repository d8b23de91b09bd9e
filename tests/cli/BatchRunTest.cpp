// scenegrab-batch FOLDER, the full run, as a program.
#include <gtest/gtest.h>

#include "CliRig.h"
#ifdef SG_HAVE_DEMO_GATEWAY
#include "DemoGatewayProcess.h"
#include "support/TextHas.h"
#endif

namespace {

using sg::test::CliRig;

using sg::test::Has;

// Counts overlapping matches too, because each search resumes one character after the last hit:
// "aa" is found twice in "aaa". An empty part matches at every position and once at the end, so it
// gives the length plus one.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

// With --from 2 only items 2 and 3 are looked at, which explains the two skip messages and
// "present 2" although three files exist. The files only begin like a JPEG, so a file under the
// right name is enough for the run to skip the item.
TEST(BatchRun, ImagesAlreadyPresentNeedNoBrowser) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    for (const char* name : {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"}) {
        rig.work.write(name, "\xFF\xD8\xFF not really decoded");
    }
    const auto r = rig.Run({"--from", "2", rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "File already loaded...skipping\n"), 2u) << r.err;
    EXPECT_TRUE(Has(r.err, "URLs Collected: 3\n"));
    EXPECT_TRUE(Has(r.err, "2 of 3\n"));  // the range caption, then the count caption per item
    EXPECT_TRUE(Has(r.err, "3 of 3\n"));
    EXPECT_TRUE(Has(r.err, "Все загружено, блин\n")) << r.err;
    // The resume index is compared byte for byte: a blank on both sides of the number, then CR LF.
    // Skipped items move it forward just as fetched ones do.
    EXPECT_EQ(rig.work.read("lastfile"), " 3 \r\n");
    // Results on standard output: nothing left without its image, then the summary.
    EXPECT_EQ(r.out, "summary: fetched 0, present 2, failed 0, refused 0, missing outside the range 0\n");
    EXPECT_TRUE(rig.work.exists("scenegrab-report.json"));
}

// The closing text follows LANG, and the plain C locales get the Russian text, not the English
// one. The other tests in this document that expect the Russian text rely on that choice.
TEST(BatchRun, ClosingTextIsInTheUsersLanguage) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    for (const char* name : {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"}) {
        rig.work.write(name, "\xFF\xD8\xFF not really decoded");
    }
    const struct {
        const char* lang;
        const char* closing;
    } kCases[] = {
        {"en_US.UTF-8", "All images downloaded\n"},
        {"C", "Все загружено, блин\n"},
        {"C.UTF-8", "Все загружено, блин\n"},
        {"ru_RU.UTF-8", "Все загружено, блин\n"},
    };
    // One folder serves all four runs, so a later run may resume from the index an earlier one
    // stored. The check on the summary therefore stops before the number of images present.
    for (const auto& c : kCases) {
        sg::test::RunOptions options;
        // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE can too, so they are emptied here.
        // Otherwise the settings of the machine running the test could decide the language.
        options.env = {{"LANG", c.lang}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANGUAGE", ""}};
        const auto r = rig.Run({rig.work.path().string()}, options);
        ASSERT_EQ(r.exitCode, 0) << c.lang << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.closing)) << c.lang << "\n" << r.err;
        // The summary on standard output is for programs: never translated.
        EXPECT_TRUE(Has(r.out, "summary: fetched 0, present ")) << c.lang << "\n" << r.out;
    }
}

// A stale resume index past the listing's end, and From above To: nothing is
// fetched, the run says why, and the images of the listing missing give exit 5.
TEST(BatchRun, EmptyRangeIsNotDone) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    // One image of three is present, so two are missing. Both count as "outside the range" because
    // the range from 20 holds no item of the listing.
    rig.work.write("150100_102233.jpg", "\xFF\xD8\xFF not really decoded");
    rig.work.write("lastfile", " 20 \r\n");
    const auto stale = rig.Run({rig.work.path().string()});
    EXPECT_EQ(stale.exitCode, 5) << stale.err;
    EXPECT_TRUE(Has(stale.err, "Nothing to fetch: the resume index or the range starts at 20, past the listing's end "
                               "(3 items).\n  2 images of the listing are missing")) << stale.err;
    EXPECT_FALSE(Has(stale.err, "Все загружено, блин")) << stale.err;
    EXPECT_EQ(stale.out, "summary: fetched 0, present 0, failed 0, refused 0, missing outside the range 2\n");

    // The stored 20 is still there, but the options given take its place: the message speaks of 3
    // and 2. An empty range must leave the index alone, so " 20 " is still in the file after both
    // runs.
    const auto reversed = rig.Run({"--from", "3", "--to", "2", rig.work.path().string()});
    EXPECT_EQ(reversed.exitCode, 5) << reversed.err;
    EXPECT_TRUE(Has(reversed.err, "Nothing to fetch: From 3 lies above To 2.\n")) << reversed.err;
    EXPECT_EQ(rig.work.read("lastfile"), " 20 \r\n");
}

// The image name in the listing climbs one folder up. The listing lies in a subfolder, so a file
// written through that name would appear as evil.jpg in the rig's own work folder, where the test
// can look for it.
TEST(BatchRun, ImageNameLeadingOutOfTheFolderIsRefused) {
    CliRig rig;
    std::filesystem::create_directories(rig.work.path() / "in");
    rig.work.write("in/" + sg::test::kListingName,
                   "http://edcimswww.cr.usgs.gov/\r\n"
                   "<A HREF=\"http://edc.invalid/VIEWBROWSE/1\">Image</A>\r\n<td>Sample</td>\r\n</td>\r\n"
                   "<td>../evil</td>\r\n"
                   "Created by EOS Data Gateway version 3.6.2<BR>\r\n");
    const std::string folder = (rig.work.path() / "in").string();

    // Listed as it is...
    const auto list = rig.Run({"--list", folder});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.OutLines().back(), "1\t../evil.jpg\thttp://edc.invalid/VIEWBROWSE/1");

    // ...but the run neither tests nor writes a file for it.
    const auto r = rig.Run({folder});
    EXPECT_EQ(r.exitCode, 5) << r.err;  // through the range, but its image is missing
    EXPECT_TRUE(Has(r.err, "Refused unsafe image name for item 1")) << r.err;
    EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                                "refused\t1\t../evil.jpg\tRefused unsafe image name for item 1",
                                "summary: fetched 0, present 0, failed 0, refused 1, missing outside the range 0"}));
    EXPECT_FALSE(rig.work.exists("evil.jpg"));
    // A refused item does not move the resume index: its only item was refused, so the run leaves
    // no lastfile at all.
    EXPECT_FALSE(rig.work.exists("in/lastfile"));
}

TEST(BatchRun, FolderWithoutListingFails) {
    CliRig rig;
    const auto r = rig.Run({rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "No EOS Listing file in this directory\n")) << r.err;
    // A run stores its folder as the working folder, as a folder choice does.
    EXPECT_TRUE(Has(rig.SettingsText(), "Workfolder=" + rig.work.folder())) << rig.SettingsText();
}

// The program is started in the parent of the work folder and given just the folder's last name.
// The folder holds no listing, hence exit code 1; what counts is that the full path reaches the
// settings.
TEST(BatchRun, RelativeFolderIsStoredAbsolute) {
    CliRig rig;
    const auto r = rig.Run({rig.work.path().filename().string()}, "", rig.work.path().parent_path().string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(rig.SettingsText(), "Workfolder=" + rig.work.folder())) << rig.SettingsText();
}

// A missing folder must be noticed before the settings are written and before a listing is looked
// for. An existing folder without a listing behaves differently: it is stored, and the message is
// about the listing.
TEST(BatchRun, FolderThatDoesNotExistIsNeitherReadNorStored) {
    CliRig rig;
    const std::string missing = (rig.work.path() / "not-there").string();
    const auto r = rig.Run({missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "No such folder: " + missing + "\n")) << r.err;
    EXPECT_FALSE(Has(r.err, "No EOS Listing file")) << r.err;
    EXPECT_FALSE(Has(rig.SettingsText(), "Workfolder")) << rig.SettingsText();
}

TEST(BatchRun, UnknownGatewayVersionExitsWith4) {
    CliRig rig;
    rig.UseFixture("gsfc-3.6.0-crlf.htm");
    const auto r = rig.Run({rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(Has(r.err, "Unknown gateway version\n")) << r.err;
    EXPECT_FALSE(rig.work.exists("lastfile"));
}

#ifdef SG_HAVE_DEMO_GATEWAY

// A run against the stand-in gateway on loopback.
class BatchRunAgainstGateway : public ::testing::Test {
protected:
    // The order matters: the port is known only once the gateway is up, the hosts file needs that
    // port, and the login needs the hosts file in place. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override {
        ASSERT_NE(gateway.port(), 0) << "the demo gateway did not start";
        const std::string port = std::to_string(gateway.port());
        rig.WriteHosts("[Gateways]\nEDC=edcimswww.localhost:" + port + "\n[Pages]\nResetPageUrl=http://landsat7.localhost:" +
                       port + "/\n");
        ASSERT_TRUE(gateway.WriteListing(rig.work.file(sg::test::kListingName), 2));
        ASSERT_EQ(rig.Run({"--login", "EDC", "demo"}, "demo\n").exitCode, 0);
    }

    // Members are destroyed in reverse order, so the rig goes first and the gateway outlives it.
    // GoogleTest builds a new fixture object for each test, so no test sees the requests or files
    // of another.
    sg::test::DemoGatewayProcess gateway;
    CliRig rig;
};

TEST_F(BatchRunAgainstGateway, DownloadsTheImagesOfTheRange) {
    const auto list = rig.List();
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::string> lines = list.OutLines();
    ASSERT_EQ(lines.size(), 8u) << list.out;
    // Cuts the image name out of "2<tab>name<tab>address". The name starts at position 2, after a
    // one-digit index and its tab, and ends before the next tab: for a nine-letter name that tab
    // is at 11, and 11 - 2 gives the length 9.
    const std::string second = lines[7].substr(2, lines[7].find('\t', 2) - 2);

    const auto r = rig.Run({"--from", "2", rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string image = rig.work.read(second);
    ASSERT_GE(image.size(), 3u) << second;
    EXPECT_EQ(image.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(rig.work.read("lastfile"), " 2 \r\n");
    EXPECT_TRUE(Has(r.err, "Browse in progress...for " + second + "\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "File received\n"));
    EXPECT_TRUE(Has(r.err, "Все загружено, блин\n"));
    // Progress only: none of the engine's own messages.
    for (const char* noise : {"qt.webenginecontext", "Sandboxing disabled", "graphics backend", "XDG_RUNTIME_DIR"})
        EXPECT_FALSE(Has(r.err, noise)) << noise << "\n" << r.err;
    EXPECT_FALSE(rig.work.exists("first.txt"));
    // The browser and the fetcher sent the stored credentials (demo:demo).
    EXPECT_TRUE(Has(gateway.Requests(), "ZGVtbzpkZW1v"));
}

// The counterpart of the noise check above: the same range is fetched, but with --verbose the
// engine's text must appear beside the usual progress lines.
TEST_F(BatchRunAgainstGateway, VerboseLetsTheEnginesOwnMessagesThrough) {
    const auto r = rig.Run({"--verbose", "--from", "2", rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "qt.webenginecontext")) << r.err;
    EXPECT_TRUE(Has(r.err, "File received\n"));
}

// The signal goes out as soon as "File received" shows on standard error, so the run is stopped
// between two items and not at a random moment.
TEST_F(BatchRunAgainstGateway, TerminationActsAsCancel) {
    sg::test::RunOptions options;
    options.signalWhenErrShows = "File received\n";  // item 1 done, item 2 about to start
    options.signal = SIGTERM;
    const auto r = rig.Run({rig.work.path().string()}, options);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Has(r.err, "interrupted")) << r.err;
    EXPECT_FALSE(Has(r.err, "Все загружено, блин"));
    // The index stays at the last finished item, so a later run can resume from there. Item 2 is
    // in the range but was never finished, so the summary counts it neither as failed nor as
    // missing outside the range.
    EXPECT_EQ(rig.work.read("lastfile"), " 1 \r\n");
    EXPECT_FALSE(rig.work.exists("first.txt"));
    EXPECT_FALSE(rig.work.exists("first2.txt"));
    // The report tells how the run ended; the results of the items done are on standard output.
    EXPECT_TRUE(Has(rig.work.read("scenegrab-report.json"), "\"ended_by\": \"interrupted\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "summary: fetched 1, present 0, failed 0, refused 0, missing outside the range 0\n"))
        << r.out;
}

#endif

} // namespace
