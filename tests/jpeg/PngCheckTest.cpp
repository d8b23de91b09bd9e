// The PNG check: whole images pass, cut, corrupt and oversized ones do not.
#include <gtest/gtest.h>

#include <string>

#include "jpeg/JpegLimits.h"
#include "jpeg/PngCheck.h"
#include "support/TestJpeg.h"
#include "support/TestPng.h"

namespace {

using sg::jpeg::CheckPng;
using sg::jpeg::PngState;

TEST(PngCheck, WholeCutCorruptAndForeignBodies) {
    const std::string png = sg::test::MakeTestPng(40, 30);
    std::string corrupt = png;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);  // inside IDAT: its CRC fails
    struct Case {
        const char* name;
        std::string bytes;
        PngState state;
    } cases[] = {
        {"whole", png, PngState::Whole},
        {"cut before IEND", png.substr(0, png.size() - 12), PngState::Damaged},
        {"cut in the image data", png.substr(0, png.size() / 2), PngState::Damaged},
        {"only the signature", png.substr(0, 8), PngState::Damaged},
        {"corrupt data", corrupt, PngState::Damaged},
        {"a JPEG", sg::test::MakeTestJpeg(16, 16), PngState::NotPng},
        {"HTML", "<html>sign in</html>", PngState::NotPng},
        {"empty", "", PngState::NotPng},
    };
    for (const Case& c : cases) {
        const sg::jpeg::PngCheck check = CheckPng(c.bytes);
        EXPECT_EQ(check.state, c.state) << c.name << ": " << check.detail;
        if (c.state == PngState::Damaged) {
            EXPECT_FALSE(check.detail.empty()) << c.name;
        }
    }
    const sg::jpeg::PngCheck whole = CheckPng(png);
    EXPECT_EQ(whole.width, 40);
    EXPECT_EQ(whole.height, 30);
}

TEST(PngCheck, AHeaderPastThePixelLimitIsRefusedWithoutDecoding) {
    // 8000 x 7500 is 60 megapixels, beyond the limit; a header of 7000 x 7000
    // (49 MP) is within it and is decoded, so its missing rows show it damaged.
    const sg::jpeg::PngCheck large = CheckPng(sg::test::ClaimingPng(8000, 7500));
    EXPECT_EQ(large.state, PngState::TooLarge);
    EXPECT_EQ(large.width, 8000);
    EXPECT_NE(large.detail.find("8000 x 7500 pixels (60.0 megapixels)"), std::string::npos) << large.detail;
    EXPECT_EQ(CheckPng(sg::test::ClaimingPng(7000, 7000)).state, PngState::Damaged);
    // Past libpng's own limit of a million a side: refused by the pixel limit
    // too, with its size named, not passed off as damaged.
    const sg::jpeg::PngCheck wide = CheckPng(sg::test::ClaimingPng(60'000'000, 1));
    EXPECT_EQ(wide.state, PngState::TooLarge) << wide.detail;
    EXPECT_EQ(wide.width, 60'000'000);
}

} // namespace
