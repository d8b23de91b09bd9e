// Images beyond the limits of a browse image are refused from their header.
#include <gtest/gtest.h>

#include "jpeg/JpegCheck.h"
#include "jpeg/JpegLimits.h"
#include "support/TestJpeg.h"

namespace {

// One claimed image size and the verdict expected for it. The name becomes part of the test's
// name; the reason stays empty where the image is not refused.
struct LimitCase {
    const char* name;
    int width;
    int height;
    bool progressive;
    sg::jpeg::JpegState state;
    const char* reason;  // part of the reason, for a refused image
};

class JpegLimits : public ::testing::TestWithParam<LimitCase> {};

// Puts the same bytes through CheckJpegLimits and CheckJpeg and holds the two to one verdict. The
// size must be reported even for a refused image, since the message to the user names it.
TEST_P(JpegLimits, RefusedFromTheHeaderBeforeDecoding) {
    const LimitCase& c = GetParam();
    const std::string jpeg = sg::test::ClaimingJpeg(c.width, c.height, c.progressive);
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    const sg::jpeg::JpegLimitCheck limits = sg::jpeg::CheckJpegLimits(data, jpeg.size());
    EXPECT_TRUE(limits.headerRead);
    EXPECT_EQ(limits.width, c.width);
    EXPECT_EQ(limits.height, c.height);
    EXPECT_EQ(limits.refused, c.state == sg::jpeg::JpegState::TooLarge);

    const sg::jpeg::JpegCheck check = sg::jpeg::CheckJpeg(jpeg);
    EXPECT_EQ(check.state, c.state) << check.detail;
    EXPECT_EQ(check.width, c.width);
    EXPECT_EQ(check.height, c.height);
    if (c.state == sg::jpeg::JpegState::TooLarge) {
        EXPECT_NE(check.detail.find(c.reason), std::string::npos) << check.detail;
        // The full check must pass on the limit check's wording unchanged, so the two texts cannot
        // drift apart.
        EXPECT_EQ(check.detail, limits.reason);
    }
}

// The pixel limit is inclusive and is judged on the exact count, not on the rounded figure in the
// message: 10000 x 5001 is 50,010,000 pixels, shown as 50.0 megapixels and refused, while 10000 x
// 5000 is exactly 50,000,000 and goes on to decoding. For 6000 x 6000 in several scans, one
// full-size component of 16-bit coefficients already takes 72,000,000 bytes, more than the
// 67,108,864 of 64 MiB. At 1000 x 1000 even three such components take 6,000,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegLimits,
    ::testing::Values(
        LimitCase{"ProgressiveTwelveThousandSquared", 12000, 12000, true, sg::jpeg::JpegState::TooLarge,
                  "the image is 12000 x 12000 pixels (144.0 megapixels), more than the 50 megapixels"},
        LimitCase{"BaselineTwelveThousandSquared", 12000, 12000, false, sg::jpeg::JpegState::TooLarge,
                  "12000 x 12000 pixels (144.0 megapixels)"},
        LimitCase{"JustAboveTheLimit", 10000, 5001, false, sg::jpeg::JpegState::TooLarge, "10000 x 5001 pixels (50.0 megapixels)"},
        // Within 50 megapixels, but all of its coefficients would be held: beyond the working memory.
        LimitCase{"ProgressiveSixThousandSquared", 6000, 6000, true, sg::jpeg::JpegState::TooLarge,
                  "6000 x 6000 pixels (36.0 megapixels) in several scans, which would take the decoder more than 64 MiB"},
        // Within both: decoded, and found cut short (the claimed size has no data).
        LimitCase{"BaselineAtTheLimit", 10000, 5000, false, sg::jpeg::JpegState::Damaged, ""},
        LimitCase{"ProgressiveOfABrowseImageSize", 1000, 1000, true, sg::jpeg::JpegState::Damaged, ""}),
    [](const ::testing::TestParamInfo<LimitCase>& testCase) { return std::string(testCase.param.name); });

// A header that cannot be read is not a refusal: empty input, a bare beginning of a JPEG and HTML
// give false for both flags. Callers must look at headerRead before they rely on the size.
TEST(JpegLimitsOf, WholeImagesAndNonImages) {
    const std::string whole = sg::test::MakeTestJpeg(64, 48);
    const auto* data = reinterpret_cast<const unsigned char*>(whole.data());
    const sg::jpeg::JpegLimitCheck fine = sg::jpeg::CheckJpegLimits(data, whole.size());
    EXPECT_TRUE(fine.headerRead);
    EXPECT_FALSE(fine.refused);
    EXPECT_EQ(fine.width, 64);
    for (const std::string& bytes : {std::string(), std::string("\xFF\xD8\xFF", 3), std::string("<html>")}) {
        const sg::jpeg::JpegLimitCheck none =
            sg::jpeg::CheckJpegLimits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EXPECT_FALSE(none.headerRead);
        // Left unrefused, such bytes can still be judged by the full check, which calls them
        // damaged or no JPEG.
        EXPECT_FALSE(none.refused);
    }
}

} // namespace
