// scenegrab-batch --timeline, run as a program.
#include <gtest/gtest.h>

#include <QImage>

#include "CliRig.h"
#include "support/PdfInfo.h"
#include "support/SceneFolder.h"

namespace {

using sg::test::CliRig;

// Each format by the file's ending, the stored settings left alone.
TEST(BatchTimeline, PngSvgAndPdfOfTheListingWithoutTouchingTheSettings) {
    CliRig rig;
    // The listing goes in first because a timeline run on a folder without one ends with exit code
    // 1, as the next test checks.
    rig.UseFixture("edc-3.6.2-crlf.htm");  // three scenes; the second stays missing
    sg::test::WriteJpeg(rig.work.file("150100_102233.jpg"), 120, 100, QColor(20, 90, 30));
    sg::test::WriteJpeg(rig.work.file("301001_102805.jpg"), 120, 100, QColor(240, 240, 240));
    const std::string folder = rig.work.path().string();

    // The ending is in capitals, so choosing the format by ending has to work without regard to
    // case. Standard output must be exactly this path as typed plus a newline.
    const std::string png = rig.work.file("timeline.PNG");
    auto r = rig.Run({"--timeline", png, folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, png + "\n");
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);

    const std::string svg = rig.work.file("timeline.svg");
    r = rig.Run({"--timeline=" + svg, "--suggest", "year", folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = rig.work.read("timeline.svg");
    // With a start position of 0, rfind can match at the very beginning only, so this asks whether
    // the file starts with the XML declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("</svg>"), std::string::npos);

    const std::string pdf = rig.work.file("timeline.pdf");
    r = rig.Run({"--timeline", pdf, folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(sg::test::PdfPageCount(pdf), 1);

    // Checked after all three runs. The rig makes the Scenegrab folder but not this file, so its
    // presence would mean a run had stored settings.
    EXPECT_FALSE(std::filesystem::exists(rig.config.path() / "Scenegrab" / "Scenegrab.conf"));
}

// Exit code 2 stands for a command line refused as wrong, 1 for a proper one whose work failed.
TEST(BatchTimeline, WrongUsageAndFailures) {
    CliRig rig;
    const std::string folder = rig.work.path().string();
    const auto wrongName = rig.Run({"--timeline", rig.work.file("timeline.jpg"), folder});
    EXPECT_EQ(wrongName.exitCode, 2);
    EXPECT_NE(wrongName.err.find("must end in .png, .svg or .pdf"), std::string::npos) << wrongName.err;
    // The folder holds no listing yet, and still the answer is 2 and not 1: the options are judged
    // before the folder's content.
    EXPECT_EQ(rig.Run({"--timeline", rig.work.file("t.png"), "--from", "2", folder}).exitCode, 2);

    const auto noListing = rig.Run({"--timeline", rig.work.file("t.png"), folder});
    EXPECT_EQ(noListing.exitCode, 1);
    EXPECT_FALSE(rig.work.exists("t.png"));

    rig.UseFixture("edc-3.6.2-crlf.htm");
    // With the listing now in place, the folders missing from the output path are what makes this
    // run fail.
    const auto unwritable = rig.Run({"--timeline", rig.work.file("no/such/t.png"), folder});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("no/such/t.png"), std::string::npos) << unwritable.err;
}

} // namespace
