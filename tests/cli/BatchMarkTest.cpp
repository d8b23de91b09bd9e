// scenegrab-batch --mark, run as a program: the marks file keeps every line
// it does not change.
#include <gtest/gtest.h>

#include "CliRig.h"
#include "support/TextHas.h"

namespace {

using sg::test::CliRig;
using Lines = std::vector<std::string>;

using sg::test::Has;

// Lines the listing (edc-3.6.2-crlf.htm: 150100_102233, 50100_102257,
// 301001_102805) does not match, in the CR LF of an editor.
const std::string kMarks =
    "# picked for the March report\r\n"
    "1\t150100_102233.jpg\treject\r\n"
    "2\t010199_000000.jpg\tkeep\r\n"     // an older listing's scene at index 2
    "2\t50100_102257.jpg\tmaybe\r\n"     // a word the program does not know
    "3\t301001_102805.jpg\tkeep\r\n"
    "12\t121212_121212.jpg\treject\r\n";  // beyond this listing

TEST(BatchMark, ChangesOnlyTheLinesOfTheScenesMarked) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    rig.work.write("scenegrab-marks.tsv", kMarks);
    const auto r = rig.Run({"--mark", "1=keep,2=reject,3=clear", rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (Lines{"1\t150100_102233.jpg\tkeep", "2\t50100_102257.jpg\treject",
                                   "3\t301001_102805.jpg\tclear"}));
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"),
              "# picked for the March report\r\n"
              "1\t150100_102233.jpg\tkeep\r\n"
              "2\t010199_000000.jpg\tkeep\r\n"
              "2\t50100_102257.jpg\tmaybe\r\n"
              "2\t50100_102257.jpg\treject\r\n"
              "12\t121212_121212.jpg\treject\r\n");
    // What the export reads back is what was marked.
    const auto csv = rig.Run({"--export-csv", rig.config.file("scenes.csv"), rig.work.path().string()});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::string table = rig.config.read("scenes.csv");
    EXPECT_TRUE(Has(table, ",keep,")) << table;
    EXPECT_TRUE(Has(table, ",reject,")) << table;
}

TEST(BatchMark, BadInputIsAnErrorAndSavesNothing) {
    struct Case {
        std::vector<std::string> marks;
        int exitCode;
        std::string said;
    } cases[] = {
        {{"--mark", "1=keep,4=keep"}, 1, "Marking scene 4: the listing has no such scene (it has 3)"},
        {{"--mark", "1=kept"}, 2, "--mark: unknown mark \"kept\" for scene 1 (keep, reject or clear)"},
        {{"--mark", "one=keep"}, 2, "--mark takes N=keep|reject|clear items"},
    };
    for (const Case& c : cases) {
        CliRig rig;
        rig.UseFixture("edc-3.6.2-crlf.htm");
        rig.work.write("scenegrab-marks.tsv", kMarks);
        std::vector<std::string> args = c.marks;
        args.push_back(rig.work.path().string());
        const auto r = rig.Run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.marks[1] << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.said)) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"), kMarks);
    }
}

// A STAC folder is not bound to the 16 bits of a gateway listing: scene 40 000
// of 40 001 items is listed and marked like any other.
TEST(BatchMark, ScenesBeyond32767OfAStacFolder) {
    CliRig rig;
    std::string items = R"({"type":"FeatureCollection","features":[)";
    for (int i = 1; i <= 40001; ++i) {
        items += (i > 1 ? "," : "");
        items += R"({"type":"Feature","stac_version":"1.0.0","id":"S)" + std::to_string(i) +
                 R"(","properties":{"datetime":"2000-01-15T10:22:33Z"},"assets":{"thumbnail":{"href":"http://stac.test/)" +
                 std::to_string(i) + R"(.jpg","type":"image/jpeg"}}})";
    }
    rig.work.write("stac-items.geojson", items + "]}");
    const auto list = rig.Run({"--list", "--from", "40000", rig.work.path().string()});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_TRUE(Has(list.out, "\n40000\tS40000.jpg\thttp://stac.test/40000.jpg\n")) << list.err;

    const auto r = rig.Run({"--mark", "40000=keep,32768=reject,40001=keep", rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (Lines{"40000\tS40000.jpg\tkeep", "32768\tS32768.jpg\treject", "40001\tS40001.jpg\tkeep"}));
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"),
              "32768\tS32768.jpg\treject\n40000\tS40000.jpg\tkeep\n40001\tS40001.jpg\tkeep\n");

    // Past the folder's last item the listing, not the parser, says no.
    const auto beyond = rig.Run({"--mark", "40002=keep", rig.work.path().string()});
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_TRUE(Has(beyond.err, "Marking scene 40002: the listing has no such scene (it has 40001)")) << beyond.err;
}

} // namespace
