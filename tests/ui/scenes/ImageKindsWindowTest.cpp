// PNG previews and CMYK JPEGs in the Scenes window: their thumbnails load and
// measure, and they open at full size, within the limits of the decoders.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "support/TempDir.h"
#include "support/TestJpeg.h"
#include "support/TestPng.h"
#include "ui/scenes/FullImageWindow.h"
#include "ui/scenes/ThumbnailLoader.h"

namespace {

// 320 x 240: the top half orange, the bottom half blue.
std::vector<std::uint8_t> TwoColours() {
    std::vector<std::uint8_t> rgb(320 * 240 * 3);
    for (std::size_t i = 0; i < 320 * 240; ++i) {
        const bool top = i < 320 * 120;
        rgb[i * 3] = top ? 220 : 30;
        rgb[i * 3 + 1] = top ? 120 : 60;
        rgb[i * 3 + 2] = top ? 20 : 200;
    }
    return rgb;
}

// A 16-bit palette-free PNG, an interlaced one, a CMYK JPEG: each as the
// decoders give it.
struct Files {
    sg::test::TempDir dir;
    Files() {
        const std::vector<std::uint8_t> rgb = TwoColours();
        dir.write("deep.png", sg::test::RgbPng(rgb.data(), 320, 240, 16));
        dir.write("interlaced.png", sg::test::RgbPng(rgb.data(), 320, 240, 8, true));
        dir.write("cmyk.jpg", sg::test::CmykJpeg(rgb.data(), 320, 240));
        dir.write("huge.png", sg::test::ClaimingPng(7100, 7100));
    }
};

void ExpectTwoColours(const QImage& image) {
    ASSERT_FALSE(image.isNull());
    const QColor top = image.pixelColor(image.width() / 2, 2);
    const QColor bottom = image.pixelColor(image.width() / 2, image.height() - 3);
    EXPECT_NEAR(top.red(), 220, 8);
    EXPECT_NEAR(top.green(), 120, 8);
    EXPECT_NEAR(bottom.blue(), 200, 8);
    EXPECT_NEAR(bottom.red(), 30, 8);
}

TEST(ImageKindsWindow, FullImageShowsPngAndCmykAndRefusesTooLargeOnes) {
    Files files;
    sg::ui::FullImageWindow window;
    for (const char* name : {"deep.png", "interlaced.png", "cmyk.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(window.ShowImage(QString::fromStdString(files.dir.file(name)), name));
        EXPECT_EQ(window.Image().size(), QSize(320, 240));
        ExpectTwoColours(window.Image());
    }
    // 50.4 megapixels claimed: more than any browse image may have, though a
    // plain image reader would set out to read it.
    EXPECT_FALSE(window.ShowImage(QString::fromStdString(files.dir.file("huge.png")), "huge"));
    const auto* text = window.findChild<QLabel*>("imgFull");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().indexOf("7100 x 7100 pixels (50.4 megapixels)"), -1) << text->text().toStdString();
    window.close();
}

TEST(ImageKindsWindow, ThumbnailsOfPngAndCmykLoadAndMeasure) {
    Files files;
    sg::ui::ThumbnailLoader loader;
    QSignalSpy measured(&loader, &sg::ui::ThumbnailLoader::measured);
    loader.Start({files.dir.file("deep.png"), files.dir.file("interlaced.png"), files.dir.file("cmyk.jpg")}, {});
    QTRY_COMPARE_WITH_TIMEOUT(loader.Remaining(), 0, 20000);
    ASSERT_EQ(measured.size(), 3);
    for (const auto& signal : measured) {
        const int index = signal.at(0).toInt();
        SCOPED_TRACE(index);
        EXPECT_TRUE(signal.at(2).toBool());
        const auto facts = signal.at(1).value<sg::review::ImageFacts>();
        EXPECT_EQ(facts.width, 320);
        EXPECT_EQ(facts.height, 240);
        EXPECT_FALSE(loader.Unreadable(index));
        const QImage* thumb = loader.Find(index);
        ASSERT_NE(thumb, nullptr);
        ExpectTwoColours(*thumb);
    }
}

} // namespace
