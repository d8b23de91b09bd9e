// Thumbnails decoded scaled in the DCT domain.
#include <gtest/gtest.h>

#include <thread>

#include "jpeg/JpegCheck.h"
#include "review/Thumbnail.h"
#include "support/SyntheticScene.h"
#include "support/TestJpeg.h"
#include "support/TempDir.h"

namespace {

using sg::review::DecodeThumbnail;

// The decoder wants unsigned bytes. The pointer is into the string itself, so the string must
// outlive its use.
const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Top half red, bottom half blue.
std::string TwoColourJpeg(int width, int height) {
    // Three bytes a pixel with no padding between rows. The cast comes first so that the whole
    // product is worked out in size_t.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // In an image 640 wide, the pixel at x = 2, y = 1 starts at byte (640 + 2) * 3 = 1926.
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            const bool top = y < height / 2;
            p[0] = top ? 200 : 30;
            p[1] = 40;
            p[2] = top ? 30 : 200;
        }
    }
    return sg::test::EncodeJpeg(rgb.data(), width, height, 90);
}

struct SizeCase {
    int side;
    int width;  // of the thumbnail of an 800 x 720 image
    int height;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside SizeCase. Without it a
// failing case is printed as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << "side " << c.side; }

class ThumbnailSize : public ::testing::TestWithParam<SizeCase> {};

// The smallest DCT scale that reaches the side asked for; never above full size.
TEST_P(ThumbnailSize, SmallestScaleThatReachesTheSide) {
    // Static, so the cases run in one process share a single encoding of the image.
    static const std::string jpeg = TwoColourJpeg(800, 720);
    const auto r = DecodeThumbnail(Bytes(jpeg), jpeg.size(), GetParam().side);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.thumbnail.width, GetParam().width);
    EXPECT_EQ(r.thumbnail.height, GetParam().height);
    EXPECT_EQ(r.thumbnail.rgb.size(), static_cast<std::size_t>(GetParam().width) * GetParam().height * 3);
    // The facts give the size of the source image, not of the thumbnail.
    EXPECT_EQ(r.thumbnail.facts.width, 800);
    EXPECT_EQ(r.thumbnail.facts.height, 720);
}

// The scales are eighths of full size, and the longer side has to reach the side asked for. 800 /
// 8 = 100 is just enough for 100, while 101 needs 2/8 = 200, 250 needs 3/8 = 300 and 401 needs 5/8
// = 500. A side of 0 still gets 1/8, and 5000 stops at 8/8.
INSTANTIATE_TEST_SUITE_P(Sides, ThumbnailSize,
                         ::testing::Values(SizeCase{0, 100, 90}, SizeCase{64, 100, 90}, SizeCase{100, 100, 90},
                                           SizeCase{101, 200, 180}, SizeCase{250, 300, 270},
                                           SizeCase{401, 500, 450}, SizeCase{800, 800, 720},
                                           SizeCase{5000, 800, 720}));

// Small images come a scale larger, so the bright share still has cells
// enough: 4 x 4 pixel cells under 512 pixels, single pixels under 128.
TEST(Thumbnail, SmallImagesComeLarger) {
    // A side of 10 alone would be met by 1/8 in each case. 320 x 240 comes at 2/8 as 80 x 60. 511
    // / 4 = 127.75 is rounded up to 128, and 300 / 8 = 37.5 up to 38. 512 is the first width back
    // at 1/8, and 127 comes at full size.
    const std::pair<std::pair<int, int>, std::pair<int, int>> cases[] = {
        {{320, 240}, {80, 60}}, {{511, 300}, {128, 75}}, {{512, 300}, {64, 38}}, {{127, 90}, {127, 90}}};
    for (const auto& [size, thumb] : cases) {
        const std::string jpeg = TwoColourJpeg(size.first, size.second);
        const auto r = DecodeThumbnail(Bytes(jpeg), jpeg.size(), 10);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(std::make_pair(r.thumbnail.width, r.thumbnail.height), thumb) << size.first;
    }
}

TEST(Thumbnail, PixelsAreRgbTopRowFirst) {
    const std::string jpeg = TwoColourJpeg(640, 480);
    const auto r = DecodeThumbnail(Bytes(jpeg), jpeg.size(), 40);
    ASSERT_TRUE(r.ok) << r.error;
    // Asserted, not just expected, because the row offset below is worked out with a width of 80.
    ASSERT_EQ(r.thumbnail.width, 80);
    const std::uint8_t* top = &r.thumbnail.rgb[0];
    // First pixel of the last row. At 60 rows that is byte 59 * 80 * 3 = 14160.
    const std::uint8_t* bottom = &r.thumbnail.rgb[(static_cast<std::size_t>(r.thumbnail.height) - 1) * 80 * 3];
    // JPEG is lossy, so the colours are only near. Swapped channels or rows from the bottom up
    // would be off by about 170, far beyond the 12 allowed.
    EXPECT_NEAR(top[0], 200, 12);
    EXPECT_NEAR(top[2], 30, 12);
    EXPECT_NEAR(bottom[0], 30, 12);
    EXPECT_NEAR(bottom[2], 200, 12);
}

TEST(Thumbnail, GreyscaleJpegGivesRgb) {
    std::vector<std::uint8_t> grey(640 * 640 * 3, 128);
    // The input is RGB, but TJSAMP_GRAY stores brightness only, so the decoder has to spread one
    // component over three channels.
    const std::string jpeg = sg::test::EncodeJpeg(grey.data(), 640, 640, 90, TJSAMP_GRAY);
    const auto r = DecodeThumbnail(Bytes(jpeg), jpeg.size(), 8);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.thumbnail.width, 80);
    EXPECT_NEAR(r.thumbnail.rgb[0], 128, 3);
    EXPECT_NEAR(r.thumbnail.rgb[1], 128, 3);
}

// A file cut short, or no JPEG at all, is refused rather than shown half.
TEST(Thumbnail, DamagedOrMissingFilesAreRefusedWithAReason) {
    sg::test::TempDir dir;
    const std::string jpeg = TwoColourJpeg(400, 300);
    dir.write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    dir.write("text.jpg", "<html>Browse Completed</html>");
    dir.write("empty.jpg", "");
    for (const char* name : {"cut.jpg", "text.jpg", "empty.jpg", "absent.jpg"}) {
        // Each way of failing must name the file, so that a message about one image among many can
        // be traced, and must leave the pixels empty so that no caller can draw a partial picture.
        const auto r = DecodeThumbnail(dir.file(name), 64);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
        EXPECT_TRUE(r.thumbnail.rgb.empty()) << name;
        sg::review::ImageFacts facts;
        std::string error;
        EXPECT_FALSE(sg::review::MeasureImage(dir.file(name), facts, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    // Bytes after the end-of-image marker do not matter.
    dir.write("tail.jpg", jpeg + "\r\n");
    EXPECT_TRUE(DecodeThumbnail(dir.file("tail.jpg"), 64).ok);
}

// A small file that claims far more pixels than a browse image is refused from
// its header, with the same reason the fetch gives, and never decoded.
TEST(Thumbnail, ImageBeyondTheLimitsIsRefusedFromItsHeader) {
    sg::test::TempDir dir;
    dir.write("huge.jpg", sg::test::ClaimingJpeg(12000, 12000, true));
    dir.write("deep.jpg", sg::test::ClaimingJpeg(6000, 6000, true));
    for (const char* name : {"huge.jpg", "deep.jpg"}) {
        const std::string bytes = dir.read(name);
        const auto r = DecodeThumbnail(dir.file(name), 64);
        EXPECT_FALSE(r.ok) << name;
        // The flag tells an image turned down for its claimed size from one that is merely
        // damaged. Both have ok false, so ok alone cannot separate them.
        EXPECT_TRUE(r.refused) << name;
        // Compared whole: the reason is CheckJpeg's own text, which is made from the bytes and so
        // carries no file name, unlike the errors for damaged files.
        EXPECT_EQ(r.error, sg::jpeg::CheckJpeg(bytes).detail);
        EXPECT_TRUE(r.thumbnail.rgb.empty());
        sg::review::ImageFacts facts;
        std::string error;
        // Starts false, so a true below can only come from the call.
        bool refused = false;
        EXPECT_FALSE(sg::review::MeasureImage(dir.file(name), facts, &error, &refused));
        EXPECT_TRUE(refused);
        EXPECT_EQ(error, r.error);
    }
    EXPECT_NE(DecodeThumbnail(dir.file("huge.jpg"), 64).error.find("12000 x 12000 pixels"), std::string::npos);
    // A file only damaged is no refusal.
    const std::string jpeg = TwoColourJpeg(400, 300);
    dir.write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    EXPECT_FALSE(DecodeThumbnail(dir.file("cut.jpg"), 64).refused);
}

TEST(Thumbnail, FileAndMeasureAgreeWithTheDecodeInMemory) {
    sg::test::TempDir dir;
    const std::string jpeg = sg::test::EncodeJpeg(sg::test::MakeSyntheticScene(500, 400, 0.4, 3));
    dir.write("a.jpg", jpeg);
    const auto inMemory = DecodeThumbnail(Bytes(jpeg), jpeg.size(), 120);
    const auto fromFile = DecodeThumbnail(dir.file("a.jpg"), 120);
    // Both must have worked before they are compared: two failed decodes would have equal, empty
    // pixels and pass.
    ASSERT_TRUE(inMemory.ok && fromFile.ok);
    EXPECT_EQ(fromFile.thumbnail.rgb, inMemory.thumbnail.rgb);
    sg::review::ImageFacts facts;
    ASSERT_TRUE(sg::review::MeasureImage(dir.file("a.jpg"), facts));
    EXPECT_EQ(facts.width, 500);
    EXPECT_EQ(facts.height, 400);
    // MeasureImage is given no side, yet its share must be exactly the one the thumbnail carries,
    // so that the figures shown for a scene do not depend on which call made them.
    EXPECT_EQ(facts.brightShare, fromFile.thumbnail.facts.brightShare);
}

// Worker threads decode at the same time, each with its own decoder.
TEST(Thumbnail, ThreadsDecodingAtOnceGetTheSameResult) {
    const std::string jpeg = sg::test::EncodeJpeg(sg::test::MakeSyntheticScene(640, 480, 0.25, 5));
    const auto expected = DecodeThumbnail(Bytes(jpeg), jpeg.size(), 160);
    ASSERT_TRUE(expected.ok);
    // One counter per thread. Each thread writes only its own element and the vector is not
    // resized, so no lock is needed.
    std::vector<int> mismatches(6, 0);
    {
        // jthread joins when destroyed, so the end of this block waits for all the workers.
        // Without the block the counters would be read while threads still write them.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 6; ++t) {
            // t is copied because the loop goes on changing it. The rest is taken by reference and
            // outlives the threads, which are joined before it goes.
            threads.emplace_back([&, t] {
                for (int i = 0; i < 15; ++i) {
                    const auto r = DecodeThumbnail(Bytes(jpeg), jpeg.size(), 160);
                    if (!r.ok || r.thumbnail.rgb != expected.thumbnail.rgb ||
                        r.thumbnail.facts.brightShare != expected.thumbnail.facts.brightShare) {
                        ++mismatches[t];
                    }
                }
            });
        }
    }
    for (int m : mismatches) EXPECT_EQ(m, 0);
}

} // namespace
