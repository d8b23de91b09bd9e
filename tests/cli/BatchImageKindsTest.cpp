// scenegrab-batch's reading modes on PNG previews and CMYK JPEGs: the list,
// the timeline and the contact sheet take them as any JPEG.
#include <gtest/gtest.h>

#include "CliRig.h"
#include "review/Thumbnail.h"
#include "support/TestPng.h"
#include "support/TextHas.h"

namespace {

using sg::test::CliRig;

using sg::test::Has;

// 160 x 120, orange: nothing else on a contact sheet is.
std::vector<std::uint8_t> Orange() {
    std::vector<std::uint8_t> rgb(160 * 120 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 230;
        rgb[i + 1] = 120;
        rgb[i + 2] = 10;
    }
    return rgb;
}

// The pixels of a contact sheet page (a PNG) that are that orange.
std::size_t OrangePixels(const std::string& path) {
    const auto page = sg::review::DecodeThumbnail(path, 1 << 20);
    EXPECT_TRUE(page.ok) << page.error;
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < page.thumbnail.rgb.size(); i += 3) {
        const std::uint8_t* p = &page.thumbnail.rgb[i];
        count += std::abs(p[0] - 230) < 12 && std::abs(p[1] - 120) < 12 && std::abs(p[2] - 10) < 12;
    }
    return count;
}

// Scene 1 a PNG (the gateway's name, a PNG's bytes: the signature counts),
// scene 3 a CMYK JPEG; scene 2 missing.
TEST(BatchImageKinds, PngAndCmykScenesAreMeasuredDrawnAndListed) {
    const std::vector<std::uint8_t> orange = Orange();
    for (const std::string kind : {"png", "cmyk"}) {
        SCOPED_TRACE(kind);
        CliRig rig;
        rig.UseFixture("edc-3.6.2-crlf.htm");
        const std::string image = kind == "png" ? sg::test::RgbPng(orange.data(), 160, 120, 16)
                                                : sg::test::CmykJpeg(orange.data(), 160, 120);
        rig.work.write("150100_102233.jpg", image);
        const std::string folder = rig.work.path().string();

        const auto csv = rig.Run({"--export-csv", rig.work.file("scenes.csv"), folder});
        ASSERT_EQ(csv.exitCode, 0) << csv.err;
        EXPECT_FALSE(Has(csv.err, "does not decode")) << csv.err;
        EXPECT_TRUE(Has(rig.work.read("scenes.csv"), ",present," + std::to_string(image.size()) + ",160,120,0.000,"))
            << rig.work.read("scenes.csv");

        const auto timeline = rig.Run({"--timeline", rig.work.file("timeline.png"), folder});
        ASSERT_EQ(timeline.exitCode, 0) << timeline.err;
        EXPECT_FALSE(Has(timeline.err, "does not decode")) << timeline.err;

        const auto sheet = rig.Run({"--contact-sheet", rig.work.file("sheet.png"), folder});
        ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
        EXPECT_GT(OrangePixels(rig.work.file("sheet.png")), 2000u);

        const auto list = rig.Run({"--list", folder});
        ASSERT_EQ(list.exitCode, 0) << list.err;
        EXPECT_TRUE(Has(list.out, "missing: 2-3\n")) << list.out;
    }
}

} // namespace
