// The rows of a working folder.
#include <gtest/gtest.h>

#include <set>

#include "ReviewRig.h"
#include "jpeg/JpegCheck.h"
#include "support/TestJpeg.h"
#include "review/SceneCatalogue.h"
#include "state/ConfigFolder.h"
#include "state/HostsConfig.h"
#include "state/StepError.h"

namespace {

using sg::review::FileState;
using sg::review::LoadSceneCatalogue;
using sg::test::kEdcLink;
using sg::test::ReviewRig;

// These are the built-in host settings, so the expected links and data centre do not hang on what
// a settings file on the machine holds.
const sg::HostsConfig kHosts = sg::HostsConfig::Defaults();

// Gives the text of the StepError that loading throws. A load that succeeds yields "(no error)",
// so a comparison fails with a readable value; an exception of another type passes through and
// fails the calling test.
std::string LoadError(const std::string& folder) {
    try {
        LoadSceneCatalogue(folder, kHosts);
    } catch (const sg::StepError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(SceneCatalogue, RowsFromTheListingAndTheFolder) {
    ReviewRig rig;
    const std::string jpeg = rig.WriteCloudImage("150100_102233.jpg", 64, 48);
    rig.work.write("50100_102257.jpg", "");  // empty: a download that never finished
    // A settings file left by earlier code would make the existence check further down fail for
    // the wrong reason. Removing a file that is not there is no error.
    std::filesystem::remove(sg::SettingsFile());

    const auto catalogue = LoadSceneCatalogue(rig.work.path().string(), kHosts);
    // The folder went in as path(), but the catalogue must hold the spelling of folder(), which
    // ends in a separator so that a file name can be appended directly.
    EXPECT_EQ(catalogue.folder, rig.work.folder());
    EXPECT_EQ(catalogue.dataCentre, "EDC");
    EXPECT_EQ(catalogue.gatewayVersion, "3.6.2");
    ASSERT_EQ(catalogue.rows.size(), 3u);
    const auto& r = catalogue.rows;
    EXPECT_EQ(r[0].index, 1);
    // Name and time come from the same date cell: 15 Jan 2000, 10:22:33 gives 150100_102233 and
    // 2000-01-15T10:22:33. The day has no leading zero in the name, so 5 Jan starts with 50100.
    EXPECT_EQ(r[0].image, "150100_102233.jpg");
    EXPECT_EQ(r[0].acquired, "2000-01-15T10:22:33");
    EXPECT_EQ(r[0].link, std::string(kEdcLink) + "1&sid=EDC");
    EXPECT_EQ(r[0].state, FileState::Present);
    EXPECT_EQ(r[0].bytes, jpeg.size());
    EXPECT_FALSE(r[0].facts) << "images are decoded later, not while the rows load";
    EXPECT_EQ(r[1].index, 2);
    EXPECT_EQ(r[1].acquired, "2000-01-05T10:22:57");
    // The file exists but has no bytes, and that counts as missing.
    EXPECT_EQ(r[1].state, FileState::Missing);
    EXPECT_EQ(r[1].bytes, 0u);
    EXPECT_EQ(r[2].image, "301001_102805.jpg");
    // The item number belongs to the listing's link and is not the row index: row 3 links to item
    // 4.
    EXPECT_EQ(r[2].link, std::string(kEdcLink) + "4&sid=EDC");
    EXPECT_EQ(r[2].state, FileState::Missing);

    // Read as --list reads, but the stored settings are not written, and the
    // folder is only read.
    EXPECT_FALSE(std::filesystem::exists(sg::SettingsFile()));
    // A set, because directory iteration has no specified order.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(rig.work.path())) {
        files.insert(entry.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"EOS Data Gateway Listing.htm", "150100_102233.jpg", "50100_102257.jpg"}));
}

TEST(SceneCatalogue, MeasuringDecodesThePresentImagesOnly) {
    ReviewRig rig;
    rig.WriteCloudImage("150100_102233.jpg", 64, 48);
    rig.work.write("301001_102805.jpg", "not a picture");
    auto catalogue = LoadSceneCatalogue(rig.work.folder(), kHosts);
    // The result holds the 1-based indices of present images that did not decode. Scene 2 has no
    // file, so it is not reported.
    EXPECT_EQ(sg::review::MeasureScenes(catalogue, 2), std::vector<int>{3});
    ASSERT_TRUE(catalogue.rows[0].facts);
    EXPECT_EQ(catalogue.rows[0].facts->width, 64);
    EXPECT_EQ(catalogue.rows[0].facts->height, 48);
    EXPECT_GT(catalogue.rows[0].facts->brightShare, 0.97);
    EXPECT_FALSE(catalogue.rows[1].facts);                          // missing
    EXPECT_EQ(catalogue.rows[2].state, FileState::Present);         // a file is there ...
    EXPECT_FALSE(catalogue.rows[2].facts);                          // ... but it is no JPEG
}

TEST(SceneCatalogue, ImageBeyondTheLimitsIsSkippedWithItsReason) {
    ReviewRig rig;
    rig.WriteCloudImage("150100_102233.jpg", 64, 48);
    rig.work.write("50100_102257.jpg", sg::test::ClaimingJpeg(12000, 12000, true));
    rig.work.write("301001_102805.jpg", "not a picture");
    auto catalogue = LoadSceneCatalogue(rig.work.folder(), kHosts);
    std::vector<std::string> refusals;
    // The refusals run parallel to the returned indices: the first belongs to scene 2, the second
    // to scene 3. A file that is merely undecodable gets an empty reason, which keeps the two
    // lists aligned.
    EXPECT_EQ(sg::review::MeasureScenes(catalogue, 2, &refusals), (std::vector<int>{2, 3}));
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0], sg::jpeg::CheckJpeg(rig.work.read("50100_102257.jpg")).detail);
    EXPECT_NE(refusals[0].find("12000 x 12000 pixels"), std::string::npos);
    EXPECT_EQ(refusals[1], "");
    EXPECT_FALSE(catalogue.rows[1].facts);
}

TEST(SceneCatalogue, ScenesWhoseNamesCoincideGetTheirIndex) {
    ReviewRig rig;
    std::string listing = rig.work.read("EOS Data Gateway Listing.htm");
    // Scene 1's cell also contains "5 Jan 2000", but its seconds are 33, so this search can only
    // hit scene 2.
    const std::size_t at = listing.find("5 Jan 2000, 10:22:57");
    ASSERT_NE(at, std::string::npos);
    listing.replace(at, 20, "15 Jan 2000, 10:22:33");  // scene 2 now has the time of scene 1
    rig.work.write("EOS Data Gateway Listing.htm", listing);
    const auto catalogue = LoadSceneCatalogue(rig.work.folder(), kHosts);
    ASSERT_EQ(catalogue.rows.size(), 3u);
    EXPECT_EQ(catalogue.rows[0].image, "150100_102233.jpg");
    // The first scene keeps the plain name; the later one gets its index, 2, before the extension.
    EXPECT_EQ(catalogue.rows[1].image, "150100_102233-2.jpg");
}

TEST(SceneCatalogue, RefreshSeesAnImageArrive) {
    ReviewRig rig;
    auto catalogue = LoadSceneCatalogue(rig.work.folder(), kHosts);
    auto& row = catalogue.rows[1];
    ASSERT_EQ(row.state, FileState::Missing);
    const std::string jpeg = rig.WriteCloudImage(row.image, 32, 32);
    sg::review::RefreshFileState(catalogue, row);
    EXPECT_EQ(row.state, FileState::Present);
    EXPECT_EQ(row.bytes, jpeg.size());
    // Facts are set by hand, so that the refresh after the removal has something to drop:
    // measurements must not outlive their image.
    row.facts = sg::review::ImageFacts{32, 32, 1.0};
    std::filesystem::remove(rig.work.path() / row.image);
    sg::review::RefreshFileState(catalogue, row);
    EXPECT_EQ(row.state, FileState::Missing);
    EXPECT_FALSE(row.facts);
}

// A name made from an odd date cell that holds a separator never reaches
// outside the folder: such a scene reads as missing.
TEST(SceneCatalogue, NameWithASeparatorIsNeverLookedUp) {
    ReviewRig rig("");
    rig.work.write("EOS Data Gateway Listing.htm",
                   "http://edcimswww.cr.usgs.gov/\r\n"
                   "<A HREF=\"http://edc/VIEWBROWSE/1\">Image</A>\r\n<td>Sample</td>\r\n</td>\r\n"
                   "<td>sub/x</td>\r\n"
                   "Created by EOS Data Gateway version 3.6.2<BR>\r\n");
    std::filesystem::create_directories(rig.work.path() / "sub");
    // The image really exists under that path, so the missing state below comes from the separator
    // in the name and not from an absent file.
    rig.WriteCloudImage("sub/x.jpg", 16, 16);
    const auto catalogue = LoadSceneCatalogue(rig.work.folder(), kHosts);
    ASSERT_EQ(catalogue.rows.size(), 1u);
    EXPECT_EQ(catalogue.rows[0].image, "sub/x.jpg");
    // The cell is no date, so there is no acquisition time, yet the image name is still built from
    // its text.
    EXPECT_EQ(catalogue.rows[0].acquired, "");
    EXPECT_EQ(catalogue.ImagePath(catalogue.rows[0]), "");
    EXPECT_EQ(catalogue.rows[0].state, FileState::Missing);
}

TEST(SceneCatalogue, FolderProblemsAreErrorsForTheUser) {
    ReviewRig none("");
    EXPECT_EQ(LoadError(none.work.folder()), "No EOS Listing file in this directory");
    ReviewRig unknown("gsfc-3.6.0-crlf.htm");
    EXPECT_EQ(LoadError(unknown.work.folder()), "Unknown gateway version");
    // The same failure that LoadError caught as a StepError must also be catchable as
    // ListingUnreadable, which carries the error kind.
    try {
        LoadSceneCatalogue(unknown.work.folder(), kHosts);
        ADD_FAILURE() << "an unknown gateway version reads";
    } catch (const sg::review::ListingUnreadable& e) {
        EXPECT_EQ(e.Error().kind, sg::listing::ListingErrorKind::UnknownGatewayVersion);
    }
    // An empty listing is a different error from an absent one: the message names the line that
    // could not be read and the file's full path.
    ReviewRig empty("");
    empty.work.write("EOS Data Gateway Listing.htm", "");
    const std::string error = LoadError(empty.work.folder());
    EXPECT_NE(error.find("first line of " + empty.work.folder() + "EOS Data Gateway Listing.htm"), std::string::npos)
        << error;
}

} // namespace
