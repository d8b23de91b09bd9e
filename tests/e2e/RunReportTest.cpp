// What a run tells at its end, against the demo gateway: the items left
// without their image and the summary on standard output, the report file,
// exit code 5 when images of the range are missing, and --missing fetching
// exactly those.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "GatewayRig.h"
#include "LogQueries.h"
#include "support/TextHas.h"

namespace sg::test::e2e {
namespace {

using nlohmann::json;

json Report(const GatewayRig& rig) { return json::parse(ReadFile(rig.WorkFile("scenegrab-report.json"))); }

using sg::test::Has;

TEST(RunReport, ImageThatFailsOnceIsReportedThenMissingFetchesOnlyIt) {
    GatewayRig rig({"--fault", "image:404:1"});  // the fetcher's first image request answers 404
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);
    ASSERT_EQ(scenes.size(), 2u);

    ASSERT_EQ(rig.RunBatch({"--from", "1", "--to", "2"}), 5) << rig.Output();
    const std::string out = rig.Out();
    EXPECT_TRUE(Has(out, "failed\t1\t" + scenes[0].imageName + "\t")) << out;
    EXPECT_TRUE(Has(out, "404")) << out;
    EXPECT_TRUE(Has(out, "\nsummary: fetched 1, present 0, failed 1, refused 0, missing outside the range 0\n"))
        << out;
    EXPECT_FALSE(Has(rig.Output(), "Все загружено, блин"));
    json report = Report(rig);
    EXPECT_EQ(report["ended_by"], "completed");
    ASSERT_EQ(report["items"].size(), 2u);
    EXPECT_EQ(report["items"][0]["outcome"], "failed");
    EXPECT_EQ(report["items"][1]["outcome"], "fetched");
    EXPECT_EQ(report["items"][1]["bytes"], rig.Gateway().ImageOf(scenes[1].granule).size());
    // The link is the line of "dest.txt": no user name, no password.
    EXPECT_EQ(report["items"][0]["link"].get<std::string>().find(kPassword), std::string::npos);
    EXPECT_FALSE(Has(ReadFile(rig.WorkFile("scenegrab-report.json")), kPassword));
    EXPECT_EQ(ReadFile(rig.WorkFile("lastfile")), " 2 \r\n");
    const LogLines before = rig.Gateway().LogLines();

    // Only the missing image is asked for; the resume index stays where it was.
    ASSERT_EQ(rig.RunBatch({"--missing", "--report", (rig.Work() / "copy.json").string()}), 0) << rig.Output();
    const LogLines after = rig.Gateway().LogLines();
    EXPECT_EQ(CountBrowsePage(after, scenes[0].granule, "fetcher") - CountBrowsePage(before, scenes[0].granule, "fetcher"),
              1);
    EXPECT_EQ(CountBrowsePage(after, scenes[1].granule, "fetcher"), CountBrowsePage(before, scenes[1].granule, "fetcher"));
    EXPECT_EQ(CountBrowsePage(after, scenes[1].granule, "browser"), CountBrowsePage(before, scenes[1].granule, "browser"));
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
    EXPECT_EQ(ReadFile(rig.WorkFile("lastfile")), " 2 \r\n");
    EXPECT_EQ(rig.Out(), "summary: fetched 1, present 0, failed 0, refused 0, missing outside the range 0\n");
    report = Report(rig);
    ASSERT_EQ(report["items"].size(), 1u);
    EXPECT_EQ(report["items"][0]["index"], 1);
    EXPECT_EQ(report["range"], (json{{"from", 1}, {"to", 2}}));
    EXPECT_EQ(ReadFile(rig.Work() / "copy.json"), ReadFile(rig.WorkFile("scenegrab-report.json")));
}

TEST(RunReport, ResumeIndexPastAMissingImageIsToldAndMissingFillsTheGap) {
    GatewayRig rig;
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);
    ASSERT_EQ(scenes.size(), 2u);
    // As after a cancelled run: item 2 is in, "lastfile" says 2, item 1 is missing.
    {
        std::ofstream(rig.WorkFile(scenes[1].imageName), std::ios::binary) << rig.Gateway().ImageOf(scenes[1].granule);
        std::ofstream(rig.WorkFile("lastfile"), std::ios::binary) << " 2 \r\n";
    }

    ASSERT_EQ(rig.RunBatch({"--list"}), 0) << rig.Output();
    EXPECT_TRUE(Has(rig.Out(), "\nrange: 2 of 2\nmissing: 1\n")) << rig.Out();

    // The run from the resume index has everything of its range: exit 0, and it says what lies outside.
    ASSERT_EQ(rig.RunBatch({}), 0) << rig.Output();
    EXPECT_EQ(rig.Out(), "summary: fetched 0, present 1, failed 0, refused 0, missing outside the range 1\n");
    EXPECT_EQ(Report(rig)["missing_outside_range"], json{1});
    EXPECT_TRUE(Has(rig.Output(), "Все загружено, блин"));

    ASSERT_EQ(rig.RunBatch({"--missing"}), 0) << rig.Output();
    EXPECT_EQ(ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule));
    EXPECT_EQ(ReadFile(rig.WorkFile("lastfile")), " 2 \r\n");
    EXPECT_EQ(Report(rig)["missing_outside_range"], json::array());
}

} // namespace
} // namespace sg::test::e2e
