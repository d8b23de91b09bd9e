// scenegrab-batch --contact-sheet, run as a program.
#include <gtest/gtest.h>

#include <QImage>

#include "CliRig.h"
#include "support/PdfInfo.h"
#include "support/SceneFolder.h"

namespace {

using sg::test::CliRig;

// The rig starts with its own empty configuration folder, so a settings file found at the end
// could only come from these two runs.
TEST(BatchContactSheet, PdfAndPngOfTheListingWithoutTouchingTheSettings) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");  // three scenes; the second stays missing
    sg::test::WriteJpeg(rig.work.file("150100_102233.jpg"), 120, 100, QColor(20, 90, 30));
    sg::test::WriteJpeg(rig.work.file("301001_102805.jpg"), 120, 100, QColor(240, 240, 240));

    const std::string pdf = rig.work.file("sheet.pdf");
    const auto r = rig.Run({"--contact-sheet", pdf, rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Standard output carries the path of the sheet and nothing else, so a script can take it as
    // it stands.
    EXPECT_EQ(r.out, pdf + "\n");
    // The missing second scene does not stop the sheet; all three scenes fit on one page.
    EXPECT_EQ(sg::test::PdfPageCount(pdf), 1);

    // The upper-case ending shows that the format is chosen without regard to case.
    const std::string png = rig.work.file("sheet.PNG");
    const auto p = rig.Run({"--contact-sheet", png, rig.work.path().string()});
    ASSERT_EQ(p.exitCode, 0) << p.err;
    EXPECT_EQ(p.out, png + "\n");
    // QImage is null when the file is absent or does not decode, so this checks the content and
    // not just the name.
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());

    // Neither the working folder nor anything else was stored.
    EXPECT_FALSE(std::filesystem::exists(rig.config.path() / "Scenegrab" / "Scenegrab.conf"));
}

// The cases share one rig and their order counts: the one without a listing has to run before
// UseFixture puts a listing into the folder. Exit code 2 stands for wrong usage, 1 for a run that
// failed.
TEST(BatchContactSheet, WrongUsageAndFailures) {
    CliRig rig;
    const std::string folder = rig.work.path().string();
    const auto wrongName = rig.Run({"--contact-sheet", rig.work.file("sheet.jpg"), folder});
    EXPECT_EQ(wrongName.exitCode, 2);
    EXPECT_NE(wrongName.err.find("must end in .pdf or .png"), std::string::npos) << wrongName.err;
    EXPECT_EQ(rig.Run({"--contact-sheet"}).exitCode, 2);
    // A scene range and a second mode are each refused beside the contact sheet, although the
    // folder and the file name are fine.
    EXPECT_EQ(rig.Run({"--contact-sheet", rig.work.file("s.pdf"), "--from", "2", folder}).exitCode, 2);
    EXPECT_EQ(rig.Run({"--contact-sheet", rig.work.file("s.pdf"), "--list", folder}).exitCode, 2);

    // No listing in the folder.
    const auto noListing = rig.Run({"--contact-sheet", rig.work.file("sheet.pdf"), folder});
    EXPECT_EQ(noListing.exitCode, 1);
    // A failed run must not leave an empty or partial sheet behind.
    EXPECT_FALSE(rig.work.exists("sheet.pdf"));

    // A listing of a gateway version the program does not know: exit code 4, as a run gives.
    rig.UseFixture("gsfc-3.6.0-crlf.htm");
    const auto unknownVersion = rig.Run({"--contact-sheet", rig.work.file("sheet.pdf"), folder});
    EXPECT_EQ(unknownVersion.exitCode, 4);
    EXPECT_NE(unknownVersion.err.find("Unknown gateway version"), std::string::npos) << unknownVersion.err;
    EXPECT_FALSE(rig.work.exists("sheet.pdf"));

    // A sheet that cannot be written.
    rig.UseFixture("edc-3.6.2-crlf.htm");
    // The listing is a known one again, so the failure comes from the target, whose parent folders
    // the test never made.
    const auto unwritable = rig.Run({"--contact-sheet", rig.work.file("no/such/sheet.pdf"), folder});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("Cannot write the contact sheet"), std::string::npos) << unwritable.err;
}

} // namespace
