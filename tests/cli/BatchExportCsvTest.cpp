// scenegrab-batch --export-csv, run as a program.
#include <gtest/gtest.h>

#include "CliRig.h"
#include "support/SyntheticScene.h"

namespace {

using sgtest::CliRig;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(BatchExportCsv, EveryScene) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    const std::string jpeg = sgtest::EncodeJpeg(sgtest::MakeSyntheticScene(80, 60, 1.0, 1));
    rig.work.write("301001_102805.jpg", jpeg);
    rig.work.write("50100_102257.jpg", "<html>not a picture</html>");
    rig.work.write("scenegrab-marks.tsv", "3\t301001_102805.jpg\tkeep\n");
    const std::string out = rig.work.file("scenes.csv");

    const auto r = rig.Run({"--export-csv", out, rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string link = "http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=";
    EXPECT_EQ(rig.work.read("scenes.csv"),
              "index,image,acquired,link,state,bytes,width,height,bright_share,mark,cloud_cover,wrs_path,wrs_row,platform\r\n"
              "1,150100_102233.jpg,2000-01-15T10:22:33," + link + "1&sid=EDC,missing,,,,,,,,,\r\n"
              "2,50100_102257.jpg,2000-01-05T10:22:57," + link + "2&sid=EDC,present,26,,,,,,,,\r\n"
              "3,301001_102805.jpg,2001-10-30T10:28:05," + link + "4&sid=EDC,present," +
                  std::to_string(jpeg.size()) + ",80,60,1.000,keep,,,,\r\n");
    EXPECT_TRUE(Has(r.err, "scenes: 3 (2 present, 1 missing)")) << r.err;
    EXPECT_TRUE(Has(r.err, "scene 2: 50100_102257.jpg does not decode")) << r.err;
    EXPECT_EQ(r.out, "");
    // Unlike choosing the folder, the export leaves the stored settings alone.
    EXPECT_FALSE(Has(rig.SettingsText(), "Workfolder")) << rig.SettingsText();
}

TEST(BatchExportCsv, FailuresAreToldAndExitNonZero) {
    CliRig rig;
    auto r = rig.Run({"--export-csv", rig.work.file("a.csv"), rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "No EOS Listing file in this directory")) << r.err;
    EXPECT_FALSE(rig.work.exists("a.csv"));

    rig.UseFixture("gsfc-3.6.0-crlf.htm");
    r = rig.Run({"--export-csv", rig.work.file("a.csv"), rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(Has(r.err, "Unknown gateway version")) << r.err;

    rig.UseFixture("edc-3.6.2-crlf.htm");
    r = rig.Run({"--export-csv", rig.work.file("no-folder/a.csv"), rig.work.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.err, "no-folder/a.csv")) << r.err;
}

} // namespace
