// scenegrab-batch --list, run as a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CliRig.h"
#include "support/TextHas.h"

namespace {

using sg::test::CliRig;
using sg::test::ListingFixture;
using Lines = std::vector<std::string>;

// Start of the browse links in the EDC fixture; a test adds the item number and "&sid=EDC" to it.
// The printed index is the link's place in the listing and not its item number: scene 3 of the
// fixture is kEdc + "4&sid=EDC".
const std::string kEdc = "http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=";

using sg::test::Has;

// Compares the whole output, which fixes the layout that the other tests index into: six fact
// lines, with the range at index 4 and "missing:" at index 5, then one tab-separated line per
// scene from index 6. A new fact line above the scenes would shift all of those indices.
TEST(BatchList, PrintsFactsAndEveryScene) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The folder holds no images, so all three scenes are missing. The day in a name is not
    // padded, but the month is: "50100_102257.jpg" beside "150100_102233.jpg".
    EXPECT_EQ(r.OutLines(), (Lines{"data centre: EDC", "gateway version: 3.6.2", "links: 3", "names: 3",
                                   "range: 1 of 3", "missing: 1-3", "1\t150100_102233.jpg\t" + kEdc + "1&sid=EDC",
                                   "2\t50100_102257.jpg\t" + kEdc + "2&sid=EDC",
                                   "3\t301001_102805.jpg\t" + kEdc + "4&sid=EDC"}));
    // Message boxes and status panel 2 are lines on standard error.
    EXPECT_TRUE(Has(r.err, "Set your Username and password first, or skip if you use GUEST account\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "URLs Collected: 3\n")) << r.err;
    // A dry run: no settings are written, but the listing's working files are.
    EXPECT_FALSE(std::filesystem::exists(rig.config.path() / "Scenegrab" / "Scenegrab.conf"));
    // The link file and temp0.txt stay after a good run, while temp.txt must be gone by its end.
    EXPECT_TRUE(rig.work.exists("dest.txt"));
    EXPECT_TRUE(rig.work.exists("temp0.txt"));
    EXPECT_FALSE(rig.work.exists("temp.txt"));
}

// The same reading on a listing with bare LF line ends. Eight lines are the six facts and two
// scenes, so index 7 is scene 2; its link must keep the https scheme and the port 8443.
TEST(BatchList, LoneLfListingOverHttps) {
    CliRig rig;
    rig.UseFixture("dlr-3.1.1-lf.htm");
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Lines lines = r.OutLines();
    // Stops the test here on a short output, because operator[] below does not check its index.
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_EQ(lines[0], "data centre: DLR");
    EXPECT_EQ(lines[1], "gateway version: 3.1.1");
    EXPECT_EQ(lines[7], "2\t170402_100145.jpg\thttps://ims.dfd.dlr.de:8443/cgi-bin/edg?m=VIEWBROWSE&granule=LE7193027002107");
}

// Puts images with content, empty ones and none at all into one folder, case after case, and reads
// the "missing:" line back. The first case has scene 1 empty, scene 2 present and scene 3 absent,
// which gives "1,3"; neighbours are joined, as in "2-3"; nothing missing leaves the line with its
// label and a trailing space.
TEST(BatchList, MissingLineNamesTheAbsentAndEmptyImagesAsRanges) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    struct Case {
        std::vector<std::string> present;  // image files with content
        std::vector<std::string> empty;    // image files of size 0
        const char* line;
    } cases[] = {
        {{"50100_102257.jpg"}, {"150100_102233.jpg"}, "missing: 1,3"},
        {{"150100_102233.jpg"}, {}, "missing: 2-3"},
        {{"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"}, {}, "missing: "},
    };
    // All cases share one rig, so the images of the case before must go first. remove() just
    // returns false for a file that is not there.
    for (const Case& c : cases) {
        for (const char* name : {"150100_102233.jpg", "50100_102257.jpg", "301001_102805.jpg"}) {
            std::filesystem::remove(rig.work.path() / name);
        }
        // Three bytes are no whole image, yet the scene counts as present: the list goes by the
        // file's size and does not decode it.
        for (const std::string& name : c.present) rig.work.write(name, "\xFF\xD8\xFF");
        for (const std::string& name : c.empty) rig.work.write(name, "");
        // The range does not limit it: the whole listing is looked at.
        const auto r = rig.List({"--from", "2", "--to", "2"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_GE(r.OutLines().size(), 6u) << r.out;
        EXPECT_EQ(r.OutLines()[4], "range: 2 of 2");
        EXPECT_EQ(r.OutLines()[5], c.line);
    }
}

// One set of range options for --list and the fifth output line it must lead to.
struct RangeCase {
    std::vector<std::string> options;
    std::string range;
};

// GoogleTest finds this by argument-dependent lookup and prints the options with a failed case;
// without it the struct would be shown as raw bytes. It has to stay in the namespace of RangeCase
// to be found.
void PrintTo(const RangeCase& c, std::ostream* os) {
    for (const std::string& o : c.options) *os << o << ' ';
}

// Carries only the parameter; each case builds its own rig in the test body, so no settings or
// working files pass from one to the next.
class BatchListRange : public ::testing::TestWithParam<RangeCase> {};

// Odd values are no usage error: every case must exit with 0 and show its effect in the "range:"
// line alone.
TEST_P(BatchListRange, FromAndToAreTakenAsTyped) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    const auto r = rig.List(GetParam().options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Lines lines = r.OutLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], GetParam().range);
}

// The fixture has 3 links. A To of 100 is cut to 3, and "abc" as To becomes 0, an empty range that
// is still listed. A From of "abc" or 0 becomes 1, but 2.5 and -3 stay as typed, and "3abc" counts
// as its leading 3. Values are given both as the next argument and after "=".
INSTANTIATE_TEST_SUITE_P(Cases, BatchListRange,
                         ::testing::Values(RangeCase{{"--from", "2", "--to", "3"}, "range: 2 of 3"},
                                           RangeCase{{"--to", "100"}, "range: 1 of 3"},
                                           RangeCase{{"--to", "2"}, "range: 1 of 2"},
                                           RangeCase{{"--to", "abc"}, "range: 1 of 0"},
                                           RangeCase{{"--from", "abc"}, "range: 1 of 3"},
                                           RangeCase{{"--from", "0"}, "range: 1 of 3"},
                                           RangeCase{{"--from=2.5"}, "range: 2.5 of 3"},
                                           RangeCase{{"--from", "3abc", "--to=3"}, "range: 3 of 3"},
                                           RangeCase{{"--from", "-3"}, "range: -3 of 3"}));

// The first run has no --from, so the 2 in lastfile gives "2 of 3"; the second run leaves lastfile
// in place and must still start at 1.
TEST(BatchList, ResumeIndexOfLastfileStartsTheRange) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    // The number stands between spaces and ends in CRLF, the form a finished batch leaves behind,
    // so the reader has to cope with both.
    rig.work.write("lastfile", " 2 \r\n");
    auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines().at(4), "range: 2 of 3");
    r = rig.List({"--from", "1"});  // the command line's From comes after the intake
    EXPECT_EQ(r.OutLines().at(4), "range: 1 of 3");
}

// Shows that a host from the ini takes the place of the built-in one: first a listing from the new
// host is recognised as EDC, then one from the usual EDC host no longer is.
TEST(BatchList, HostsIniDecidesTheDataCentre) {
    CliRig rig;
    rig.WriteHosts("[Gateways]\nEDC = edc.gateway.localhost:8080\nGSFC=\n");
    // The link is written with "&amp;" as HTML asks, and the scene line below must show it as a
    // plain "&". The date cell 15 Jan 2000, 10:22:33 becomes the name 150100_102233.jpg.
    rig.work.write(sg::test::kListingName,
                   "<!-- saved from url=(0040)http://edc.gateway.localhost:8080/x -->\r\n"
                   "<A HREF=\"http://edc.gateway.localhost:8080/b?m=VIEWBROWSE&amp;i=1\">Image</A>\r\n"
                   "<td>Sample</td>\r\n</td>\r\n<td>15 Jan 2000, 10:22:33</td>\r\n"
                   "Created by EOS Data Gateway version 3.6<BR>\r\n");
    auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (Lines{"data centre: EDC", "gateway version: 3.6", "links: 1", "names: 1",
                                   "range: 1 of 1", "missing: 1",
                                   "1\t150100_102233.jpg\thttp://edc.gateway.localhost:8080/b?m=VIEWBROWSE&i=1"}));

    // The built-in EDC host no longer matches; the empty GSFC host matches nothing.
    rig.UseFixture("edc-3.6.2-crlf.htm");
    // An unrecognised data centre does not stop --list: it still exits with 0 and says so in the
    // first line.
    r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines().at(0), "data centre: undetermined");
}

// Scenes of one path a few seconds apart in 2006 share a rule name: the later
// ones get their index, and a line after "missing:" says which.
TEST(BatchList, CoincidingNamesAreRenamedAndListed) {
    // Builds five scenes of which four fall in the same minute. The name for these dates has no
    // seconds, so 10:22:05, :29, :59 and :01 on 15 Jan all come to 15012006_1022.jpg, while scene
    // 3, a day later, keeps a name of its own.
    CliRig rig;
    std::string listing = "http://edcimswww.cr.usgs.gov/\r\n";
    // The order matters: scene 5 has the earliest time but comes last, which shows that the plain
    // name goes to the first in the listing and not to the first in time.
    const char* const cells[] = {"15 Jan 2006, 10:22:05", "15 Jan 2006, 10:22:29", "16 Jan 2006, 10:22:05",
                                 "15 Jan 2006, 10:22:59", "15 Jan 2006, 10:22:01"};
    for (int i = 0; i < 5; ++i) {
        listing += "<A HREF=\"http://edc/VIEWBROWSE/" + std::to_string(i + 1) + "\">Image</A>\r\n<td>Sample</td>\r\n</td>\r\n<td>" +
                   cells[i] + "</td>\r\n";
    }
    listing += "Created by EOS Data Gateway version 3.6.2<BR>\r\n";
    rig.work.write(sg::test::kListingName, listing);
    rig.work.write("15012006_1022.jpg", "\xFF\xD8\xFF");  // saved under the rule's name before
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The image saved before counts for scene 1 only, hence "missing: 2-5". The "renamed:" line
    // appears because names coincide, and moves the scene lines down by one.
    EXPECT_EQ(r.OutLines(), (Lines{"data centre: EDC", "gateway version: 3.6.2", "links: 5", "names: 5",
                                   "range: 1 of 5", "missing: 2-5", "renamed: 2,4-5",
                                   "1\t15012006_1022.jpg\thttp://edc/VIEWBROWSE/1",
                                   "2\t15012006_1022-2.jpg\thttp://edc/VIEWBROWSE/2",
                                   "3\t16012006_1022.jpg\thttp://edc/VIEWBROWSE/3",
                                   "4\t15012006_1022-4.jpg\thttp://edc/VIEWBROWSE/4",
                                   "5\t15012006_1022-5.jpg\thttp://edc/VIEWBROWSE/5"}));
    // The working files are those of any listing.
    EXPECT_EQ(rig.work.read("dest.txt"), "http://edc/VIEWBROWSE/1\r\nhttp://edc/VIEWBROWSE/2\r\nhttp://edc/VIEWBROWSE/3\r\n"
                                         "http://edc/VIEWBROWSE/4\r\nhttp://edc/VIEWBROWSE/5\r\n");
}

// A listing whose links name a look-alike of the gateway: told once, and the
// login never goes into them (the links printed are those of dest.txt).
TEST(BatchList, LinksToAnotherHostAreToldOfOnce) {
    // A login must be stored first: without one, the check that the password is never printed
    // would prove nothing.
    CliRig rig;
    ASSERT_EQ(rig.Run({"--login", "EDC", "joe"}, "Pa55-word\n").exitCode, 0);
    // The first link's host begins with the whole name of the real gateway and then goes on, so a
    // comparison of the beginnings alone would take it for the gateway. The second link really is
    // on the gateway, hence "1 of 2".
    rig.work.write(sg::test::kListingName,
                   "http://edcimswww.cr.usgs.gov/\r\n"
                   "<A HREF=\"http://edcimswww.cr.usgs.gov.evil.example:8080/VIEWBROWSE/1\">Image</A>\r\n"
                   "<td>Sample</td>\r\n</td>\r\n<td>15 Jan 2000, 10:22:33</td>\r\n"
                   "<A HREF=\"http://edcimswww.cr.usgs.gov/VIEWBROWSE/2\">Image</A>\r\n"
                   "<td>Sample</td>\r\n</td>\r\n<td>16 Jan 2000, 10:22:33</td>\r\n"
                   "Created by EOS Data Gateway version 3.6.2<BR>\r\n");
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string notice =
        "1 of 2 links point to another host than the EDC gateway edcimswww.cr.usgs.gov: used without the login\n";
    EXPECT_TRUE(Has(r.err, notice)) << r.err;
    // The first and the last place found are the same only if the notice stands there once.
    EXPECT_EQ(r.err.find(notice), r.err.rfind(notice));
    EXPECT_FALSE(Has(r.out + r.err, "Pa55-word"));
}

// The second link's block has no date cell, so it yields a link but no name. Links and names are
// then 2 and 1, and both the range and the missing scenes go by the links.
TEST(BatchList, MoreLinksThanNamesLeaveTheNameEmpty) {
    CliRig rig;
    rig.work.write(sg::test::kListingName,
                   "http://edcimswww.cr.usgs.gov/\r\n"
                   "<A HREF=\"http://edc/VIEWBROWSE/1\">Image</A>\r\n<td>Sample</td>\r\n</td>\r\n"
                   "<td>15 Jan 2000, 10:22:33</td>\r\n"
                   "<A HREF=\"http://edc/VIEWBROWSE/2\">Image</A>\r\n<IMG src=item-ftp-grey.gif>Sample</td>\r\n"
                   "Created by EOS Data Gateway version 3.6.2<BR>\r\n");
    const auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Scene 2 keeps both tabs around its empty name, so the link stays in the third column for
    // whoever splits the line.
    EXPECT_EQ(r.OutLines(), (Lines{"data centre: EDC", "gateway version: 3.6.2", "links: 2", "names: 1",
                                   "range: 1 of 2", "missing: 1-2", "1\t150100_102233.jpg\thttp://edc/VIEWBROWSE/1",
                                   "2\t\thttp://edc/VIEWBROWSE/2"}));
}

// Passes just the last part of the folder's path and runs the program in its parent; the empty
// argument between them is the standard input. The dest.txt check shows that the working files go
// into the named folder.
TEST(BatchList, RelativeFolderIsReadFromTheCurrentFolder) {
    CliRig rig;
    rig.UseFixture("asf-3.2.1-crlf.htm");
    const auto r = rig.Run({"--list", rig.work.path().filename().string()}, "", rig.work.path().parent_path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines().at(0), "data centre: ASF");
    EXPECT_TRUE(rig.work.exists("dest.txt"));
}

// Links planted at the listing's working files, pointing outside the folder:
// --list replaces each link with its file and leaves what it led to alone; a
// dangling link creates nothing outside.
TEST(BatchList, LinksAtTheWorkingFilesAreReplacedNotFollowed) {
    // First round: the links lead to existing files, which must keep their content. Second round:
    // their targets do not exist, and must not come into being, as they would if a file were
    // simply opened for writing through the link.
    for (const bool dangling : {false, true}) {
        CliRig rig;
        rig.UseFixture("edc-3.6.2-crlf.htm");
        sg::test::TempDir outside;
        for (const char* name : {"temp0.txt", "temp.txt", "dest.txt"}) {
            const std::string target = outside.file(std::string("keys-") + name);
            if (!dangling) outside.write(std::string("keys-") + name, "ssh-ed25519 AAAA precious\n");
            std::filesystem::create_symlink(target, rig.work.path() / name);
        }
        const auto r = rig.List();
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.OutLines().at(2), "links: 3");
        for (const char* name : {"temp0.txt", "temp.txt", "dest.txt"}) {
            SCOPED_TRACE(name);
            if (dangling) {
                EXPECT_FALSE(outside.exists(std::string("keys-") + name));
            } else {
                EXPECT_EQ(outside.read(std::string("keys-") + name), "ssh-ed25519 AAAA precious\n");
            }
            // symlink_status looks at the entry itself, where status would follow the link. An
            // entry that is gone passes too, which is the case for temp.txt.
            EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(rig.work.path() / name)));
        }
        // Comparing the start is enough to show that temp0.txt is now a file made from the listing
        // and no longer leads to the planted text.
        EXPECT_EQ(rig.work.read("temp0.txt").substr(0, 20), ListingFixture("edc-3.6.2-crlf.htm").substr(0, 20));
        EXPECT_TRUE(Has(rig.work.read("dest.txt"), "VIEWBROWSE"));
        EXPECT_FALSE(rig.work.exists("temp.txt"));
    }
}

// A listing of more than 32767 links is refused by --list and --export-csv
// alike; neither leaves a "temp0.txt" or "temp.txt" behind (each about the
// listing's size), in the working folder or in the temporary folder.
TEST(BatchList, ListingRefusedForTooManyLinksLeavesNoIntermediateFiles) {
    // 32768 links are one more than the limit, the smallest listing that must be refused. It is
    // built once and used for both modes.
    std::string listing = "http://edcimswww.cr.usgs.gov/\r\n";
    for (int i = 1; i <= 32768; ++i) listing += "<A HREF=\"http://edc/VIEWBROWSE/" + std::to_string(i) + "\">Image</A>\r\n";
    listing += "Created by EOS Data Gateway version 3.6.2<BR>\r\n";
    for (const bool csv : {false, true}) {
        CliRig rig;
        sg::test::TempDir tmp;
        rig.work.write(sg::test::kListingName, listing);
        // Stands for the result of an earlier good run, so that the check below can tell an
        // untouched link file from one cut short or emptied.
        rig.work.write("dest.txt", "the links of the last good listing\r\n");
        sg::test::RunOptions options;
        // Gives the program an empty temporary folder of its own, so that anything left in it can
        // only come from this run.
        options.env["TMPDIR"] = tmp.path().string();
        const auto r = csv ? rig.Run({"--export-csv", rig.config.file("scenes.csv"), rig.work.path().string()}, options)
                           : rig.Run({"--list", rig.work.path().string()}, options);
        SCOPED_TRACE(csv ? "--export-csv" : "--list");
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(Has(r.err, "more than 32767 browse links")) << r.err;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(rig.work.path())) {
            left.push_back(entry.path().filename().string());
        }
        // A directory is read in no fixed order, so the names are sorted before the comparison.
        // The expected lists must be in sorted order as well, which rests on the listing's name
        // sorting before "dest.txt".
        std::sort(left.begin(), left.end());
        // Only the listing, the last good link file and (--list) the folder's lock file.
        const Lines expected = csv ? Lines{sg::test::kListingName, "dest.txt"}
                                   : Lines{".scenegrab.lock", sg::test::kListingName, "dest.txt"};
        EXPECT_EQ(left, expected);
        // A link file not written whole does not replace the last good one.
        EXPECT_EQ(rig.work.read("dest.txt"), "the links of the last good listing\r\n");
        // Counts the entries from the first to the end iterator: 0 means that the temporary folder
        // is empty.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), std::filesystem::directory_iterator()),
                  0);
        EXPECT_FALSE(std::filesystem::exists(rig.config.path() / "scenes.csv"));
    }
}

// What the desktop program has stored: a working folder and a login.
const std::string kStoredSettings =
    "[Directories]\nWorkfolder=/home/anna/scenes/\n\n[User%20Properties]\nUsername-EDC=anna\n";

// Compares the settings file as a whole after a run that succeeds and one that fails. The folder
// listed is not the stored Workfolder, so a run that remembered its folder would show up here.
TEST(BatchList, StoredSettingsStayAsTheyWereWhatever) {
    CliRig rig;
    rig.config.write("Scenegrab/Scenegrab.conf", kStoredSettings);
    rig.UseFixture("edc-3.6.2-crlf.htm");
    auto r = rig.List();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(Has(r.err, "Set your Username and password first")) << r.err;  // the stored login was read
    EXPECT_EQ(rig.SettingsText(), kStoredSettings);
    // A key file is made when a password is sealed; reading the settings must not create one.
    EXPECT_FALSE(std::filesystem::exists(rig.config.path() / "Scenegrab" / "Scenegrab.key"));

    std::filesystem::remove(rig.work.path() / sg::test::kListingName);  // no listing
    r = rig.List();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(rig.SettingsText(), kStoredSettings);
}

// Nothing goes to standard output on failure, so a script that reads the list never takes a
// partial one for a result.
TEST(BatchList, FolderWithoutListingFails) {
    CliRig rig;
    const auto r = rig.List();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Has(r.err, "No EOS Listing file in this directory\n")) << r.err;
}

// A path that is absent and a path that is a file get different messages. Standard error is
// compared whole, so no second message may follow, and naming a folder must not create it.
TEST(BatchList, FolderThatDoesNotExistIsToldApart) {
    CliRig rig;
    const std::string missing = (rig.work.path() / "not-there").string();
    auto r = rig.Run({"--list", missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No such folder: " + missing + "\n");

    rig.work.write("a-file", "x");
    r = rig.Run({"--list", rig.work.file("a-file")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Not a folder: " + rig.work.file("a-file") + "\n");
    EXPECT_FALSE(rig.work.exists("not-there"));
}

// Two inputs that cannot be used, each with a message that points to the cause: an empty listing
// has no first line, and the resume index in lastfile is refused.
TEST(BatchList, FailedStepIsNamedAndExitsWith1) {
    CliRig rig;
    rig.work.write(sg::test::kListingName, "");
    auto r = rig.List();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Has(r.err, "first line")) << r.err;

    rig.UseFixture("edc-3.6.2-crlf.htm");
    // Unlike a strange --from or --to, which is taken as it comes, a resume index of 99999 ends
    // the run, and the message has to name the file it came from.
    rig.work.write("lastfile", " 99999 \r\n");
    r = rig.List();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "lastfile")) << r.err;
}

// This case has its own exit code, so that a caller can tell it from a failed step (1) and from
// wrong usage (2).
TEST(BatchList, UnknownGatewayVersionExitsWith4) {
    CliRig rig;
    rig.UseFixture("gsfc-3.6.0-crlf.htm");
    const auto r = rig.List();
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Has(r.err, "Unknown gateway version\n")) << r.err;
}

TEST(BatchList, WrongUsageExitsWith2) {
    // In order: no arguments, no folder, two folders, an option without its value, an option given
    // twice, a misspelt option, two modes at once, a login without a user, a range option with
    // --login, and an empty folder name.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--list"},
        {"--list", "a", "b"},
        {"--list", "--from"},
        {"--list", "--from", "1", "--from", "2", "x"},
        {"--list", "--frm", "1", "x"},
        {"--list", "--login", "EDC", "u"},
        {"--login", "EDC"},
        {"--login", "--to", "3", "EDC", "u"},
        {"--list", ""},
    };
    for (const auto& args : cases) {
        CliRig rig;
        const auto r = rig.Run(args);
        // The first case is empty, so args[0] may not be read for it.
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "(none)" : args[0] + " ...") << r.err;
        EXPECT_TRUE(Has(r.err, "Usage:")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    CliRig rig;
    // Help that was asked for is a result: it goes to standard output with exit code 0, while the
    // usage text after a mistake goes to standard error.
    const auto help = rig.Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Has(help.out, "--list"));
}

// "undetermined" is a word --list itself prints, but no centre to log in to; "EDCX" merely begins
// like one. The single line replaces the usage text, though the exit code is 2 as well. For the
// empty name it reads "unknown data centre", two spaces, then the bracket.
TEST(BatchList, UnknownDataCentreIsOneLineNamingTheCentres) {
    for (const char* centre : {"undetermined", "EDCX", ""}) {
        CliRig rig;
        const auto r = rig.Run({"--login", centre, "u"}, "pw\n");
        EXPECT_EQ(r.exitCode, 2) << centre;
        EXPECT_EQ(r.err, std::string("scenegrab-batch: unknown data centre ") + centre +
                             " (one of ASF DLR EDC EOSDIS GSFC JPL LARC NSIDC)\n");
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
