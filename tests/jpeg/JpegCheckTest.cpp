// Which bodies count as whole JPEG images.
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <string>
#include <vector>

#include "jpeg/JpegCheck.h"
#include "support/TestJpeg.h"

namespace {

using sg::jpeg::CheckJpeg;
using sg::jpeg::JpegState;

const std::string kJpeg = sg::test::MakeTestJpeg(64, 48);

// The offset of the first scan's compressed data (just after the SOS segment).
std::size_t ScanDataStart(const std::string& jpeg) {
    const std::size_t sos = jpeg.find("\xFF\xDA");
    // The segment length is big-endian and counts its own two bytes but not the marker, so a
    // length of 12 puts the data at sos + 14. The casts matter where char is signed: a byte above
    // 0x7F would otherwise widen to a negative number.
    const std::size_t length = (static_cast<unsigned char>(jpeg[sos + 2]) << 8) | static_cast<unsigned char>(jpeg[sos + 3]);
    return sos + 2 + length;
}

// Compresses a 32 x 16 pattern, so that pixel formats other than MakeTestJpeg's can be tried. The
// pixel values step by 13 and wrap at 256, which gives the encoder varied data.
std::string Encoded(int pixelFormat, int subsampling) {
    const int w = 32, h = 16;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * tjPixelSize[pixelFormat], 0x80);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 13);
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and no flags TurboJPEG allocates the output itself, so it has to be
    // released with tjFree. The pitch of 0 stands for rows without padding.
    EXPECT_EQ(tjCompress2(handle, pixels.data(), w, 0, h, pixelFormat, &out, &size, subsampling, 85, 0), 0);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

TEST(JpegCheckTest, WholeImageGivesItsSize) {
    const sg::jpeg::JpegCheck check = CheckJpeg(kJpeg);
    EXPECT_EQ(check.state, JpegState::Whole) << check.detail;
    EXPECT_EQ(check.width, 64);
    EXPECT_EQ(check.height, 48);
    EXPECT_EQ(check.detail, "");
}

// The tails include blanks, zero bytes, text and a second end-of-image marker; none of them may
// turn a whole image into a damaged one.
TEST(JpegCheckTest, BytesAfterTheEndOfImageMarkerDoNotMatter) {
    const std::string tails[] = {"\r\n", "\n", std::string(64, '\0'), std::string(1000, ' '), "<html></html>\r\n",
                                 "\xFF\xD9"};
    for (const std::string& tail : tails) {
        SCOPED_TRACE(testing::PrintToString(tail.substr(0, 16)));
        EXPECT_EQ(CheckJpeg(kJpeg + tail).state, JpegState::Whole);
    }
}

TEST(JpegCheckTest, GreyAndCmykImagesAreWhole) {
    EXPECT_EQ(CheckJpeg(Encoded(TJPF_GRAY, TJSAMP_GRAY)).state, JpegState::Whole);
    EXPECT_EQ(CheckJpeg(Encoded(TJPF_CMYK, TJSAMP_444)).state, JpegState::Whole);
}

// Starts at 3 because two bytes alone count as no JPEG at all, as the last test here shows. The
// asserts stop at the first wrong cut instead of reporting hundreds.
TEST(JpegCheckTest, ImageCutShortAnywhereIsDamaged) {
    // Every cut from just after the start-of-image marker to one byte short.
    for (std::size_t cut = 3; cut < kJpeg.size(); ++cut) {
        const sg::jpeg::JpegCheck check = CheckJpeg(kJpeg.substr(0, cut));
        ASSERT_EQ(check.state, JpegState::Damaged) << "cut at " << cut << " of " << kJpeg.size();
        ASSERT_NE(check.detail, "");
    }
}

TEST(JpegCheckTest, CorruptImagesAreDamaged) {
    const std::size_t scan = ScanDataStart(kJpeg);
    // Makes sure that the edits below, at 10 and 20 bytes into the scan, fall inside the
    // compressed data.
    ASSERT_LT(scan + 40, kJpeg.size());

    std::string markerInScan = kJpeg;  // an end-of-image marker inside the compressed data
    // In compressed data a real 0xFF byte is followed by a zero byte, so this pair reads as a
    // marker and ends the image early.
    markerInScan.replace(scan + 20, 2, "\xFF\xD9");
    std::string noHeight = kJpeg;  // a frame header that says the image is 0 lines high
    // The height follows the two marker bytes, two length bytes and one precision byte, hence
    // offsets 5 and 6.
    const std::size_t sof = noHeight.find("\xFF\xC0");
    noHeight[sof + 5] = '\0';
    noHeight[sof + 6] = '\0';
    std::string scanCutOut = kJpeg;  // half the compressed data gone, the end marker kept
    // More than 40 bytes remain from the scan's start, so removing half of them from offset 10
    // leaves the final marker in place.
    scanCutOut.erase(scan + 10, (kJpeg.size() - scan) / 2);

    for (const std::string* body : {&markerInScan, &noHeight, &scanCutOut}) {
        const sg::jpeg::JpegCheck check = CheckJpeg(*body);
        EXPECT_EQ(check.state, JpegState::Damaged) << check.detail;
        EXPECT_NE(check.detail, "");
    }
}

// The start marker alone is not enough, and an image without its first byte is none either. Such
// bodies must be told apart from damaged images.
TEST(JpegCheckTest, BodiesThatDoNotBeginAsAJpegAreNotJpegs) {
    const std::string bodies[] = {"", "\xFF", "\xFF\xD8", "<html><title>Error</title></html>",
                                  "\x89PNG\r\n\x1A\n", kJpeg.substr(1)};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(testing::PrintToString(body.substr(0, 16)));
        EXPECT_EQ(CheckJpeg(body).state, JpegState::NotJpeg);
    }
}

} // namespace
