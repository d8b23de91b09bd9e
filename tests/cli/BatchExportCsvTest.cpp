// scenegrab-batch --export-csv, run as a program.
#include <gtest/gtest.h>

#include <sstream>

#include "CliRig.h"
#include "support/StripedScene.h"
#include "support/SyntheticScene.h"
#include "support/TextHas.h"

namespace {

using sg::test::CliRig;

using sg::test::Has;

// Covers the three states a scene's file can be in: absent (scene 1), there but not a picture
// (scene 2) and a readable picture (scene 3).
TEST(BatchExportCsv, EveryScene) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    const std::string jpeg = sg::test::EncodeJpeg(sg::test::MakeSyntheticScene(80, 60, 1.0, 1));
    rig.work.write("301001_102805.jpg", jpeg);
    // The file exists, so its row says present and gives its 26 bytes, but the columns measured
    // from the picture stay empty.
    rig.work.write("50100_102257.jpg", "<html>not a picture</html>");
    // Tab-separated: the scene's index, its image name and its mark, which comes back in the mark
    // column.
    rig.work.write("scenegrab-marks.tsv", "3\t301001_102805.jpg\tkeep\n");
    const std::string out = rig.work.file("scenes.csv");

    const auto r = rig.Run({"--export-csv", out, rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string link = "http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=";
    // The index is the scene's place in the listing, not the item number in its link: scene 3 has
    // item=4. An all-bright picture without gaps has a usable share of 1 - 1.000 - 0.000 = 0.000,
    // yet is suggested.
    EXPECT_EQ(rig.work.read("scenes.csv"),
              "index,image,acquired,link,state,bytes,width,height,bright_share,mark,cloud_cover,wrs_path,wrs_row,platform,"
              "gap_share,slc_off,usable_share,suggested\r\n"
              "1,150100_102233.jpg,2000-01-15T10:22:33," + link + "1&sid=EDC,missing,,,,,,,,,,,no,,\r\n"
              "2,50100_102257.jpg,2000-01-05T10:22:57," + link + "2&sid=EDC,present,26,,,,,,,,,,no,,\r\n"
              "3,301001_102805.jpg,2001-10-30T10:28:05," + link + "4&sid=EDC,present," +
                  std::to_string(jpeg.size()) + ",80,60,1.000,keep,,,,,0.000,no,0.000,yes\r\n");
    // Scene 2 counts as present here although it does not decode. The summary goes to standard
    // error; standard output stays empty.
    EXPECT_TRUE(Has(r.err, "scenes: 3 (2 present, 1 missing)")) << r.err;
    EXPECT_TRUE(Has(r.err, "scene 2: 50100_102257.jpg does not decode")) << r.err;
    EXPECT_EQ(r.out, "");
    // Unlike choosing the folder, the export leaves the stored settings alone.
    EXPECT_FALSE(Has(rig.SettingsText(), "Workfolder")) << rig.SettingsText();
}

// The fields of a CSV line (no quoted fields in these).
std::vector<std::string> Fields(const std::string& line) {
    // Starting with one empty field keeps empty columns, also a last one: "a,,\r" gives "a", ""
    // and "". The '\r' is dropped because getline removes only the '\n'.
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == ',') fields.emplace_back();
        else if (c != '\r') fields.back() += c;
    }
    return fields;
}

// The gap share of a striped quick-look, and the suggested scene of each
// period with --suggest: in January 2000 the scene without stripes.
TEST(BatchExportCsv, GapShareAndTheSuggestedSceneOfEachPeriod) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    const sg::test::StripedScene striped = sg::test::MakeStripedScene(640, 560, {12, 0.75, 24, 12, 0, 0}, 3);
    const sg::test::StripedScene clean = sg::test::MakeStripedScene(640, 560, {12, 0.75, 0, 0, 0, 0}, 4);
    rig.work.write("150100_102233.jpg", sg::test::EncodeJpeg(striped));
    rig.work.write("50100_102257.jpg", sg::test::EncodeJpeg(clean));
    rig.work.write("301001_102805.jpg", sg::test::EncodeJpeg(striped));
    for (const char* period : {"month", "year"}) {
        const std::string out = rig.work.file(std::string(period) + ".csv");
        const auto r = rig.Run({"--export-csv", out, "--suggest", period, rig.work.path().string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::istringstream csv(rig.work.read(std::string(period) + ".csv"));
        std::string line;
        std::getline(csv, line);
        std::vector<std::vector<std::string>> rows;
        while (std::getline(csv, line)) rows.push_back(Fields(line));
        // Stops the test here on a wrong count, since the checks below index into the rows.
        ASSERT_EQ(rows.size(), 3u);
        // The ten columns, the four of a STAC item, then the triage.
        for (const auto& row : rows) ASSERT_EQ(row.size(), 18u) << line;
        // The share is measured from a JPEG, so it is compared with the generated one only within
        // a tolerance.
        EXPECT_NEAR(std::stod(rows[0][14]), striped.gapShare, 0.03);
        EXPECT_NEAR(std::stod(rows[1][14]), 0.0, 0.01);
        // Stripes in the picture alone do not set slc_off.
        EXPECT_EQ(rows[0][15], "no");  // acquired in 2000
        // Columns 8, 14 and 16 are bright_share, gap_share and usable_share. The tight tolerance
        // requires the written figures themselves to add up; rounding each one separately could
        // leave them 0.001 apart.
        EXPECT_NEAR(std::stod(rows[0][16]), 1 - std::stod(rows[0][8]) - std::stod(rows[0][14]), 1e-9);
        // Each period's only or most usable scene: 2 in January 2000 (and in
        // 2000), 3 alone in October 2001 (and in 2001).
        EXPECT_EQ(rows[0][17], "");
        EXPECT_EQ(rows[1][17], "yes");
        // Striped as well, but without a rival in its period.
        EXPECT_EQ(rows[2][17], "yes");
    }
}

TEST(BatchExportCsv, FailuresAreToldAndExitNonZero) {
    CliRig rig;
    auto r = rig.Run({"--export-csv", rig.work.file("a.csv"), rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "No EOS Listing file in this directory")) << r.err;
    // A run that fails for want of a listing must not leave an output file behind.
    EXPECT_FALSE(rig.work.exists("a.csv"));

    rig.UseFixture("gsfc-3.6.0-crlf.htm");
    r = rig.Run({"--export-csv", rig.work.file("a.csv"), rig.work.path().string()});
    // An unknown gateway version has an exit code of its own, apart from the 1 of the other two
    // failures.
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(Has(r.err, "Unknown gateway version")) << r.err;

    // With the listing that exports well in the tests above, only the output path, in a folder
    // that does not exist, can make this run fail.
    rig.UseFixture("edc-3.6.2-crlf.htm");
    r = rig.Run({"--export-csv", rig.work.file("no-folder/a.csv"), rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "no-folder/a.csv")) << r.err;
}

} // namespace
