// The scene list as CSV.
#include <gtest/gtest.h>

#include <sstream>

#include "ReviewRig.h"
#include "review/SceneCatalogue.h"
#include "review/SceneCsv.h"
#include "review/SceneMarks.h"
#include "state/HostsConfig.h"
#include "state/StepError.h"

namespace {

using namespace sg::review;
using sg::test::kEdcLink;
using sg::test::ReviewRig;

std::string Csv(const SceneCatalogue& c, CsvRows which = CsvRows::All) {
    std::ostringstream out;
    WriteSceneCsv(out, c, which);
    return out.str();
}

TEST(SceneCsv, BytesForASmallFolder) {
    ReviewRig rig;
    const std::string jpeg = rig.WriteCloudImage("150100_102233.jpg", 64, 48);
    rig.work.write("50100_102257.jpg", "");
    auto catalogue = LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults());
    SetMark(catalogue, 1, Mark::Keep);
    SetMark(catalogue, 3, Mark::Reject);
    MeasureScenes(catalogue);
    const std::string link = kEdcLink;

    const std::string header =
        "index,image,acquired,link,state,bytes,width,height,bright_share,mark,cloud_cover,wrs_path,wrs_row,platform,"
        "gap_share,slc_off,usable_share,suggested\r\n";
    const std::string first = "1,150100_102233.jpg,2000-01-15T10:22:33," + link + "1&sid=EDC,present," +
                              std::to_string(jpeg.size()) + ",64,48,1.000,keep,,,,,0.000,no,0.000,yes\r\n";
    EXPECT_EQ(Csv(catalogue), header + first +
                                  "2,50100_102257.jpg,2000-01-05T10:22:57," + link + "2&sid=EDC,missing,,,,,,,,,,,no,,\r\n"
                                  "3,301001_102805.jpg,2001-10-30T10:28:05," + link +
                                  "4&sid=EDC,missing,,,,,reject,,,,,,no,,\r\n");
    EXPECT_EQ(Csv(catalogue, CsvRows::Kept), header + first);

    WriteSceneCsvFile(rig.work.file("scenes.csv"), catalogue);
    EXPECT_EQ(rig.work.read("scenes.csv"), Csv(catalogue));
}

TEST(SceneCsv, FieldsAreQuotedAsRfc4180Says) {
    EXPECT_EQ(CsvField("plain.jpg"), "plain.jpg");
    EXPECT_EQ(CsvField(""), "");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvField("cr\rhere"), "\"cr\rhere\"");
    // UTF-8 stays; bytes of the gateway's code page become UTF-8.
    EXPECT_EQ(CsvField("M\xC3\xBCnchen"), "M\xC3\xBCnchen");
    EXPECT_EQ(CsvField("M\xFCnchen \x80"), "M\xC3\xBCnchen \xE2\x82\xAC");
    EXPECT_EQ(CsvField("\xA0,"), "\"\xC2\xA0,\"");
    EXPECT_EQ(CsvField("\xC3"), "\xC3\x83");  // a lone lead byte is no UTF-8
}

TEST(SceneCsv, TextCellsNeverStartAFormula) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"=1+2.jpg", "'=1+2.jpg"},
        {"+49 30", "'+49 30"},
        {"-5 Jan", "'-5 Jan"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"\rcmd", "\"'\rcmd\""},           // quoted as well: it holds a CR
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"a=b-c", "a=b-c"},                  // only the first character counts
        {" =1", " =1"},
        {"150100_102233.jpg", "150100_102233.jpg"},
        {"'=1", "'=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(SceneCsv, DateCellStartingWithAFormulaIsWrittenAsText) {
    ReviewRig rig;
    const std::string listing = rig.work.read("EOS Data Gateway Listing.htm");
    const std::size_t at = listing.find("15 Jan 2000, 10:22:33");
    ASSERT_NE(at, std::string::npos);
    rig.work.write("EOS Data Gateway Listing.htm",
                   listing.substr(0, at) + "=cmd|' /C calc'!A0" + listing.substr(at + 21));
    const auto catalogue = LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults());
    ASSERT_EQ(catalogue.rows.size(), 3u);
    ASSERT_EQ(catalogue.rows[0].image.front(), '=');
    const std::string csv = Csv(catalogue);
    // The image cell gets its guard (the acquisition time does not read, so it
    // is empty); the index, the state and the empty numbers of a missing image
    // stay as they are.
    const std::size_t first = csv.find("\r\n") + 2;
    EXPECT_EQ(csv.substr(first, csv.find("\r\n", first) - first).rfind(
                  "1,'" + catalogue.rows[0].image + ",," + kEdcLink + "1&sid=EDC,missing,,,,,", 0),
              0u)
        << csv;
    EXPECT_NE(csv.find("\r\n2,50100_102257.jpg,"), std::string::npos) << csv;
}

TEST(SceneCsv, ThreeDecimalsAndEmptyFieldsOfAnUndecodedImage) {
    SceneCatalogue c;
    c.folder = "/nowhere/";
    SceneRow row;
    row.index = 7;
    row.image = "1,2.jpg";
    row.link = "http://h/p?a=\"1\"";
    row.state = FileState::Present;
    row.bytes = 1234;
    row.facts = ImageFacts{640, 480, 0.12349};
    c.rows.push_back(row);
    row.index = 8;
    row.image = "x.jpg";
    row.link = "l";
    row.facts = ImageFacts{10, 10, 0.99960};
    row.mark = Mark::Keep;
    c.rows.push_back(row);
    row.index = 9;
    row.facts.reset();  // present, but it did not decode
    row.mark = Mark::None;
    c.rows.push_back(row);
    EXPECT_EQ(Csv(c), std::string(kCsvHeader) + "\r\n" +
                          "7,\"1,2.jpg\",,\"http://h/p?a=\"\"1\"\"\",present,1234,640,480,0.123,,,,,,0.000,,0.877,\r\n"
                          "8,x.jpg,,l,present,1234,10,10,1.000,keep,,,,,0.000,,0.000,\r\n"
                          "9,x.jpg,,l,present,1234,,,,,,,,,,,,\r\n");
}

// The triage columns: the gap share and the usable share with three decimals,
// SLC-off by platform and date, the suggested scene of each period chosen
// among all scenes, also when only the kept ones are written.
TEST(SceneCsv, GapSlcOffUsableAndSuggestedColumns) {
    SceneCatalogue c;
    c.folder = "/nowhere/";
    auto add = [&c](const char* acquired, const char* platform, double bright, double gap, Mark mark) {
        SceneRow row;
        row.index = static_cast<int>(c.rows.size()) + 1;
        row.image = std::to_string(row.index) + ".jpg";
        row.acquired = acquired;
        row.platform = platform;
        row.state = FileState::Present;
        row.bytes = 10;
        row.facts = ImageFacts{8, 8, bright, gap};
        row.mark = mark;
        c.rows.push_back(row);
    };
    add("2003-05-30T10:00:00", "", 0.1, 0.0, Mark::None);             // 1: before, best of May 2003
    add("2003-05-31T10:00:00", "", 0.1, 0.2226, Mark::Keep);          // 2: SLC off
    add("2003-06-02T10:00:00", "LANDSAT_7", 0.5, 0.25, Mark::Keep);   // 3: June, the only one not rejected
    add("2003-06-03T10:00:00", "landsat-8", 0.0, 0.0, Mark::Reject);  // 4: another platform, rejected
    const std::string rows[] = {
        "1,1.jpg,2003-05-30T10:00:00,,present,10,8,8,0.100,,,,,,0.000,no,0.900,yes\r\n",
        "2,2.jpg,2003-05-31T10:00:00,,present,10,8,8,0.100,keep,,,,,0.223,yes,0.677,\r\n",
        "3,3.jpg,2003-06-02T10:00:00,,present,10,8,8,0.500,keep,,,,LANDSAT_7,0.250,yes,0.250,yes\r\n",
        "4,4.jpg,2003-06-03T10:00:00,,present,10,8,8,0.000,reject,,,,landsat-8,0.000,,1.000,\r\n",
    };
    EXPECT_EQ(Csv(c), std::string(kCsvHeader) + "\r\n" + rows[0] + rows[1] + rows[2] + rows[3]);
    // By year, scene 1 is the best of 2003; the kept rows alone still say so.
    std::ostringstream kept;
    WriteSceneCsv(kept, c, CsvRows::Kept, SuggestPeriod::Year);
    EXPECT_EQ(kept.str(), std::string(kCsvHeader) + "\r\n" + rows[1] +
                              "3,3.jpg,2003-06-02T10:00:00,,present,10,8,8,0.500,keep,,,,LANDSAT_7,0.250,yes,0.250,\r\n");
}

TEST(SceneCsv, FileThatCannotBeWrittenIsAnError) {
    SceneCatalogue c;
    EXPECT_THROW(WriteSceneCsvFile("/nonexistent-folder/scenes.csv", c), sg::StepError);
}

} // namespace
