// scenegrab-batch --map, run as a program on a folder of STAC items with
// tilted footprints and on a gateway folder without footprints.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "CliRig.h"
#include "support/PdfInfo.h"
#include "support/SceneFolder.h"

namespace {

using sg::test::CliRig;

// Pixels of `image` within `tolerance` of `colour` in every channel.
int CountNear(const QImage& image, const QColor& colour, int tolerance = 30) {
    // Each pixel adds 1 or 0, as the three comparisons together make one bool. The tolerance
    // allows for the small changes of colour that JPEG and scaling bring.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                     std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    }
    return count;
}

// Copies the STAC items into the working folder, where they take the place of a gateway listing.
void UseStacFixture(const CliRig& rig) {
    rig.work.write("stac-items.geojson",
                   sg::test::TempDir::ReadFile(std::string(SG_FIXTURES_DIR) + "/stac/map-items.geojson"));
}

// The two colours lie far apart in red (235 and 20) and green (20 and 225), well beyond the
// tolerance of 30, so no pixel is counted for both. Blue alone, 210 and 225, would not tell them
// apart.
const QColor kFirst(235, 20, 210), kSecond(20, 225, 225);

// Draws one folder three times; the ending of the file name picks the format, and "map.SVG" shows
// that its case does not matter. --map takes its file as the next argument or after "=".
TEST(BatchMap, DrawsTheFootprintsWithTheirImagesAsPngSvgAndPdf) {
    CliRig rig;
    UseStacFixture(rig);
    sg::test::WriteJpeg(rig.work.file("LE07_131024_20000612.jpg"), 120, 110, kFirst);
    sg::test::WriteJpeg(rig.work.file("LE07_130025_20000703.jpg"), 120, 110, kSecond);
    // The third scene's image is missing: an outline only.
    const std::string folder = rig.work.path().string();

    const std::string png = rig.work.file("map.png");
    auto r = rig.Run({"--map", png, folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Standard output holds the path of the written map and nothing else, so a script can use it
    // directly.
    EXPECT_EQ(r.out, png + "\n");
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 1600);
    EXPECT_GE(image.height(), 1000);
    // Each footprint of about 2.8 by 1.7 degrees takes a good part of a map
    // framed on some 8 by 5 degrees; its image fills it.
    EXPECT_GT(CountNear(image, kFirst), 40000);
    EXPECT_GT(CountNear(image, kSecond), 40000);
    EXPECT_EQ(r.err.find("no footprints"), std::string::npos) << r.err;

    const std::string svg = rig.work.file("map.SVG");
    r = rig.Run({"--map=" + svg, folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = rig.work.read("map.SVG");
    // rfind with position 0 can only match at the very start, so this asks whether the text begins
    // with the XML declaration. The PDF signature is checked in the same way below.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("</svg>"), std::string::npos);

    const std::string pdf = rig.work.file("map.pdf");
    r = rig.Run({"--map", pdf, folder});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(rig.work.read("map.pdf").rfind("%PDF", 0), 0u);
    EXPECT_EQ(sg::test::PdfPageCount(pdf), 1);

    // Drawing maps only reads the folder's scenes and must not create a settings file.
    EXPECT_FALSE(std::filesystem::exists(rig.config.path() / "Scenegrab" / "Scenegrab.conf"));
}

// The map is still drawn and the exit code stays 0; the message must give the path that was tried.
TEST(BatchMap, AMissingBasemapLeavesASeaAndIsTold) {
    CliRig rig;
    UseStacFixture(rig);
    sg::test::RunOptions options;
    options.env["SCENEGRAB_BASEMAP"] = rig.work.file("no-earth.jpg");
    const std::string png = rig.work.file("map.png");
    const auto r = rig.Run({"--map", png, rig.work.path().string()}, options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("No basemap: " + rig.work.file("no-earth.jpg")), std::string::npos) << r.err;
    const QImage image(QString::fromStdString(png));
    // A narrow tolerance of 6 will do, as the sea is one flat colour and not a photograph.
    EXPECT_GT(CountNear(image, QColor(28, 62, 104), 6), 100000);  // the plain sea
}

// Without footprints there is still a map: the query file beside the listing gives a box from 51
// to 55.5 north and 103 to 110 east. The box is only an outline, so far fewer pixels are asked for
// than for a filled footprint.
TEST(BatchMap, AGatewayFolderShowsItsQueryBoxAndSaysItHasNoFootprints) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    rig.work.write("baikal.query",
                   "GROUP = INVENTORY_SEARCH\r\nGROUP = RANGE_LOC\r\nNORTH_LATITUDE = 55.5\r\nSOUTH_LATITUDE = 51\r\n"
                   "WEST_LONGITUDE = 103\r\nEAST_LONGITUDE = 110\r\nEND_GROUP = RANGE_LOC\r\nEND\r\n");
    const std::string png = rig.work.file("map.png");
    const auto r = rig.Run({"--map", png, rig.work.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("carries no footprints"), std::string::npos) << r.err;
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(CountNear(image, QColor(255, 70, 230), 25), 1500);  // the dashed box
}

// The order of the steps counts. The folder has no listing at first, so exit code 2 for the wrong
// calls shows that usage is checked before the folder is read; a correct call then fails with 1.
TEST(BatchMap, WrongUsageAndFailures) {
    CliRig rig;
    const std::string folder = rig.work.path().string();
    const auto wrongName = rig.Run({"--map", rig.work.file("map.jpg"), folder});
    EXPECT_EQ(wrongName.exitCode, 2);
    EXPECT_NE(wrongName.err.find("the map must end in .png, .svg or .pdf"), std::string::npos) << wrongName.err;
    // A map always shows the whole folder and is a mode of its own: a range, a second output mode
    // or --suggest beside it is wrong usage.
    EXPECT_EQ(rig.Run({"--map", rig.work.file("m.png"), "--from", "2", folder}).exitCode, 2);
    EXPECT_EQ(rig.Run({"--map", rig.work.file("m.png"), "--timeline", rig.work.file("t.png"), folder}).exitCode, 2);
    EXPECT_EQ(rig.Run({"--map", rig.work.file("m.png"), "--suggest", "year", folder}).exitCode, 2);

    const auto noListing = rig.Run({"--map", rig.work.file("m.png"), folder});
    EXPECT_EQ(noListing.exitCode, 1);
    EXPECT_FALSE(rig.work.exists("m.png"));

    // From here the folder can be mapped, so the next failure can only come from the output path.
    // Its parent folders are not created, and the message names the path.
    UseStacFixture(rig);
    const auto unwritable = rig.Run({"--map", rig.work.file("no/such/m.png"), folder});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("no/such/m.png"), std::string::npos) << unwritable.err;

    // A broken image is no failure of the map: the run exits with 0 and names the scene and its
    // file in a message.
    rig.work.write("LE07_131024_20000612.jpg", "not a JPEG");
    const auto broken = rig.Run({"--map", rig.work.file("m.png"), folder});
    EXPECT_EQ(broken.exitCode, 0) << broken.err;
    EXPECT_NE(broken.err.find("scene 1: LE07_131024_20000612.jpg does not decode"), std::string::npos) << broken.err;
}

} // namespace
