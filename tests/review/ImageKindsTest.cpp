// Browse images that are not plain RGB JPEGs: PNG previews of every layout
// libpng knows, and CMYK JPEGs. Each is measured, and thumbnailed, like a JPEG.
#include <gtest/gtest.h>

#include <sstream>

#include "jpeg/JpegCheck.h"
#include "review/PngDecode.h"
#include "review/SceneCatalogue.h"
#include "review/SceneCsv.h"
#include "review/Thumbnail.h"
#include "support/StripedScene.h"
#include "support/SyntheticScene.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"
#include "support/TestPng.h"

namespace {

using sg::review::DecodeThumbnail;
using sg::test::PngLayout;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Top half one colour, bottom half the other; 640 x 480.
constexpr int kW = 640, kH = 480;
constexpr std::uint8_t kTop[3] = {200, 40, 30};
constexpr std::uint8_t kBottom[3] = {30, 60, 200};

std::vector<std::uint8_t> TwoColours(const std::uint8_t* top = kTop, const std::uint8_t* bottom = kBottom) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kW) * kH * 3);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) std::copy_n(y < kH / 2 ? top : bottom, 3, &rgb[(static_cast<std::size_t>(y) * kW + x) * 3]);
    }
    return rgb;
}

// Rows of `samples` per pixel, each from `pixel(x, y, row)`.
template <typename Pixel>
PngLayout Layout(int colourType, int bitDepth, Pixel pixel) {
    PngLayout layout{kW, kH, colourType, bitDepth, false, {}, {}, {}, {}};
    for (int y = 0; y < kH; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < kW; ++x) pixel(x, y, row);
        layout.rows.push_back(std::move(row));
    }
    return layout;
}

struct KindCase {
    const char* name;
    std::string png;
    std::uint8_t top[3];     // what the top and the bottom half come out as
    std::uint8_t bottom[3];
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

std::vector<KindCase> Kinds() {
    const std::vector<std::uint8_t> rgb = TwoColours();
    std::vector<KindCase> kinds;
    kinds.push_back({"rgb_8", sg::test::RgbPng(rgb.data(), kW, kH), {200, 40, 30}, {30, 60, 200}});
    kinds.push_back({"rgb_16", sg::test::RgbPng(rgb.data(), kW, kH, 16), {200, 40, 30}, {30, 60, 200}});
    kinds.push_back({"rgb_interlaced", sg::test::RgbPng(rgb.data(), kW, kH, 8, true), {200, 40, 30}, {30, 60, 200}});
    kinds.push_back({"grey_8", sg::test::WritePng(Layout(PNG_COLOR_TYPE_GRAY, 8, [](int, int y, auto& row) {
                         row.push_back(y < kH / 2 ? 220 : 50);
                     })),
                     {220, 220, 220}, {50, 50, 50}});
    kinds.push_back({"grey_16", sg::test::WritePng(Layout(PNG_COLOR_TYPE_GRAY, 16, [](int, int y, auto& row) {
                         row.push_back(y < kH / 2 ? 220 : 50);
                         row.push_back(0x80);
                     })),
                     {220, 220, 220}, {50, 50, 50}});
    // Two bits a pixel, four pixels a byte: 3 is white, 1 a third of it.
    kinds.push_back({"grey_2_bits", sg::test::WritePng(Layout(PNG_COLOR_TYPE_GRAY, 2, [](int x, int y, auto& row) {
                         if (x % 4 == 0) row.push_back(y < kH / 2 ? 0xFF : 0x55);
                     })),
                     {255, 255, 255}, {85, 85, 85}});
    PngLayout palette = Layout(PNG_COLOR_TYPE_PALETTE, 8, [](int, int y, auto& row) { row.push_back(y < kH / 2 ? 1 : 0); });
    palette.palette = {{30, 60, 200}, {200, 40, 30}};
    kinds.push_back({"palette_8", sg::test::WritePng(palette), {200, 40, 30}, {30, 60, 200}});
    PngLayout palette4 = Layout(PNG_COLOR_TYPE_PALETTE, 4, [](int x, int y, auto& row) {
        if (x % 2 == 0) row.push_back(y < kH / 2 ? 0x22 : 0x11);
    });
    palette4.palette = {{0, 0, 0}, {30, 60, 200}, {200, 40, 30}};
    kinds.push_back({"palette_4_bits", sg::test::WritePng(palette4), {200, 40, 30}, {30, 60, 200}});
    // Transparency lies on black: the bottom half fully transparent.
    kinds.push_back({"rgba_8", sg::test::WritePng(Layout(PNG_COLOR_TYPE_RGB_ALPHA, 8, [](int, int y, auto& row) {
                         const std::uint8_t* c = y < kH / 2 ? kTop : kBottom;
                         row.insert(row.end(), {c[0], c[1], c[2], static_cast<std::uint8_t>(y < kH / 2 ? 255 : 0)});
                     })),
                     {200, 40, 30}, {0, 0, 0}});
    kinds.push_back({"rgba_16_half_transparent", sg::test::WritePng(Layout(PNG_COLOR_TYPE_RGB_ALPHA, 16, [](int, int y, auto& row) {
                         const std::uint8_t* c = y < kH / 2 ? kTop : kBottom;
                         for (int k = 0; k < 3; ++k) row.insert(row.end(), {c[k], c[k]});
                         row.insert(row.end(), {static_cast<std::uint8_t>(y < kH / 2 ? 255 : 128), 0});
                     })),
                     {200, 40, 30}, {15, 30, 100}});
    kinds.push_back({"grey_alpha", sg::test::WritePng(Layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8, [](int, int y, auto& row) {
                         row.insert(row.end(), {static_cast<std::uint8_t>(y < kH / 2 ? 220 : 90),
                                                static_cast<std::uint8_t>(y < kH / 2 ? 255 : 0)});
                     })),
                     {220, 220, 220}, {0, 0, 0}});
    PngLayout clear = palette;
    clear.paletteAlpha = {0, 255};  // index 0 (the bottom) transparent
    kinds.push_back({"palette_with_transparent_entry", sg::test::WritePng(clear), {200, 40, 30}, {0, 0, 0}});
    PngLayout keyed = Layout(PNG_COLOR_TYPE_RGB, 8, [](int, int y, auto& row) {
        const std::uint8_t* c = y < kH / 2 ? kTop : kBottom;
        row.insert(row.end(), c, c + 3);
    });
    keyed.transparent = png_color_16{0, 30, 60, 200, 0};  // the bottom's colour is transparent
    kinds.push_back({"rgb_with_transparent_colour", sg::test::WritePng(keyed), {200, 40, 30}, {0, 0, 0}});
    return kinds;
}

class PngKind : public ::testing::TestWithParam<KindCase> {};

// Every layout comes out as 8-bit RGB at an eighth of its size (side 40 of
// 640 x 480, as a JPEG at 1/8), its full size in the facts.
TEST_P(PngKind, DecodesToRgbShrunkLikeAJpeg) {
    const KindCase& c = GetParam();
    ASSERT_TRUE(sg::review::StartsAsPng(Bytes(c.png), c.png.size()));
    const auto r = DecodeThumbnail(Bytes(c.png), c.png.size(), 40);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.thumbnail.width, 80);
    EXPECT_EQ(r.thumbnail.height, 60);
    EXPECT_EQ(r.thumbnail.facts.width, kW);
    EXPECT_EQ(r.thumbnail.facts.height, kH);
    ASSERT_EQ(r.thumbnail.rgb.size(), 80u * 60u * 3u);
    const std::uint8_t* top = &r.thumbnail.rgb[(10 * 80 + 40) * 3];
    const std::uint8_t* bottom = &r.thumbnail.rgb[(50 * 80 + 40) * 3];
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(top[k], c.top[k], 2) << "channel " << k;
        EXPECT_NEAR(bottom[k], c.bottom[k], 2) << "channel " << k;
    }
    // At full size too.
    const auto full = DecodeThumbnail(Bytes(c.png), c.png.size(), kW);
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.thumbnail.width, kW);
    EXPECT_NEAR(full.thumbnail.rgb[(static_cast<std::size_t>(kH - 1) * kW) * 3], c.bottom[0], 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngKind, ::testing::ValuesIn(Kinds()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The same scene as a PNG and as a fine JPEG: the same thumbnail sizes, and
// bright and gap shares that agree; a PNG's transparent margin counts as the
// black one of a JPEG.
TEST(PngScene, MeasuresAsTheSameSceneAsAJpeg) {
    const sg::test::StripedScene scene = sg::test::MakeStripedScene(800, 720, {12, 0.72, 24, 12, 0, 0.2}, 7);
    const std::string png = sg::test::RgbPng(scene.rgb.data(), 800, 720);
    const std::string jpeg = sg::test::EncodeJpeg(scene.rgb.data(), 800, 720, 95, TJSAMP_444);
    for (const int side : {1, 100, 101, 250, 401, 800}) {
        const auto p = DecodeThumbnail(Bytes(png), png.size(), side);
        const auto j = DecodeThumbnail(Bytes(jpeg), jpeg.size(), side);
        ASSERT_TRUE(p.ok && j.ok) << p.error << j.error;
        if (side != 250 && side != 401) {  // 3/8 and 5/8 are DCT scales only: the PNG takes 1/2 or 1
            EXPECT_EQ(p.thumbnail.width, j.thumbnail.width) << side;
            EXPECT_EQ(p.thumbnail.height, j.thumbnail.height) << side;
        }
        EXPECT_GE(std::max(p.thumbnail.width, p.thumbnail.height), std::min(side, 800));
        EXPECT_NEAR(p.thumbnail.facts.brightShare, j.thumbnail.facts.brightShare, 0.02) << side;
        EXPECT_NEAR(p.thumbnail.facts.gapShare, j.thumbnail.facts.gapShare, 0.02) << side;
        EXPECT_NEAR(p.thumbnail.facts.gapShare, scene.gapShare, 0.03) << side;
    }
    // The margin transparent instead of black.
    PngLayout clear{800, 720, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}, {}};
    for (int y = 0; y < 720; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < 800; ++x) {
            const std::uint8_t* p = &scene.rgb[(static_cast<std::size_t>(y) * 800 + x) * 3];
            const bool margin = p[0] + p[1] + p[2] == 0;
            row.insert(row.end(), {margin ? std::uint8_t{90} : p[0], p[1], p[2], margin ? std::uint8_t{0} : std::uint8_t{255}});
        }
        clear.rows.push_back(std::move(row));
    }
    const std::string transparent = sg::test::WritePng(clear);
    const auto t = DecodeThumbnail(Bytes(transparent), transparent.size(), 100);
    const auto p = DecodeThumbnail(Bytes(png), png.size(), 100);
    ASSERT_TRUE(t.ok) << t.error;
    EXPECT_EQ(t.thumbnail.rgb, p.thumbnail.rgb);
    EXPECT_DOUBLE_EQ(t.thumbnail.facts.gapShare, p.thumbnail.facts.gapShare);
}

// A PNG cut short anywhere, with a bad checksum or without its end chunk is
// refused with a reason naming the file, as a damaged JPEG is; one that claims
// more pixels than a JPEG may have is refused from its header with the
// JPEG's own reason.
TEST(PngScene, DamagedOrTooLargeFilesAreRefused) {
    sg::test::TempDir dir;
    const std::vector<std::uint8_t> rgb = TwoColours();
    const std::string png = sg::test::RgbPng(rgb.data(), kW, kH);
    std::string badChecksum = png;
    badChecksum[png.size() / 2] = static_cast<char>(badChecksum[png.size() / 2] ^ 0x40);
    dir.write("cut.png", png.substr(0, png.size() / 2));
    dir.write("header-only.png", png.substr(0, 40));
    dir.write("no-end.png", png.substr(0, png.size() - 12));
    dir.write("checksum.png", badChecksum);
    dir.write("signature-only.png", png.substr(0, 8));
    for (const char* name : {"cut.png", "header-only.png", "no-end.png", "checksum.png", "signature-only.png"}) {
        const auto r = DecodeThumbnail(dir.file(name), 64);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.refused) << name;
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("PNG"), std::string::npos) << r.error;
        EXPECT_TRUE(r.thumbnail.rgb.empty()) << name;
    }

    dir.write("huge.png", sg::test::ClaimingPng(12000, 12000));
    dir.write("just-over.png", sg::test::ClaimingPng(7072, 7071));
    for (const auto& [name, width, height] : {std::tuple{"huge.png", 12000, 12000}, std::tuple{"just-over.png", 7072, 7071}}) {
        const auto r = DecodeThumbnail(dir.file(name), 64);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_TRUE(r.refused) << name;
        EXPECT_EQ(r.error, sg::jpeg::CheckJpeg(sg::test::ClaimingJpeg(width, height, false)).detail);
        sg::review::ImageFacts facts;
        std::string error;
        bool refused = false;
        EXPECT_FALSE(sg::review::MeasureImage(dir.file(name), facts, &error, &refused));
        EXPECT_TRUE(refused);
    }
    // At the limit it is only damaged (its pixels are not there), not refused.
    dir.write("at-limit.png", sg::test::ClaimingPng(10000, 5000));
    const auto atLimit = DecodeThumbnail(dir.file("at-limit.png"), 64);
    EXPECT_FALSE(atLimit.ok);
    EXPECT_FALSE(atLimit.refused) << atLimit.error;
}

// The kind is read from the bytes: a PNG named .jpg and a JPEG named .png
// both decode; a file that is neither is refused, naming both.
TEST(PngScene, TheSignatureTellsTheKindNotTheName) {
    sg::test::TempDir dir;
    const std::vector<std::uint8_t> rgb = TwoColours();
    dir.write("png.jpg", sg::test::RgbPng(rgb.data(), kW, kH));
    dir.write("jpeg.png", sg::test::EncodeJpeg(rgb.data(), kW, kH, 90));
    dir.write("text.png", "<html>not yet</html>");
    for (const char* name : {"png.jpg", "jpeg.png"}) {
        const auto r = DecodeThumbnail(dir.file(name), 40);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_EQ(r.thumbnail.width, 80) << name;
        EXPECT_NEAR(r.thumbnail.rgb[0], 200, 12) << name;
    }
    const auto text = DecodeThumbnail(dir.file("text.png"), 40);
    EXPECT_FALSE(text.ok);
    EXPECT_NE(text.error.find("neither a JPEG nor a PNG image"), std::string::npos) << text.error;
}

// A CMYK JPEG (YCCK in the file, inverted inks as Adobe's programs write
// them) comes out in its colours, measured as the RGB JPEG of the same scene.
TEST(CmykJpeg, DecodesToItsColoursAndMeasuresAsRgb) {
    const std::vector<std::uint8_t> rgb = TwoColours();
    const std::string cmyk = sg::test::CmykJpeg(rgb.data(), kW, kH);
    tjhandle handle = tjInitDecompress();
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    ASSERT_EQ(tjDecompressHeader3(handle, Bytes(cmyk), cmyk.size(), &w, &h, &subsampling, &colourspace), 0);
    tjDestroy(handle);
    EXPECT_TRUE(colourspace == TJCS_YCCK || colourspace == TJCS_CMYK) << colourspace;
    EXPECT_EQ(sg::jpeg::CheckJpeg(cmyk).state, sg::jpeg::JpegState::Whole);  // what the fetch keeps

    for (const int side : {40, 320, kW}) {
        const auto r = DecodeThumbnail(Bytes(cmyk), cmyk.size(), side);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.thumbnail.width, std::max(80, side));
        EXPECT_EQ(r.thumbnail.rgb.size(), static_cast<std::size_t>(r.thumbnail.width) * r.thumbnail.height * 3);
        const std::uint8_t* top = &r.thumbnail.rgb[static_cast<std::size_t>(r.thumbnail.width / 2) * 3];
        const std::uint8_t* bottom = &r.thumbnail.rgb[r.thumbnail.rgb.size() - static_cast<std::size_t>(r.thumbnail.width / 2) * 3];
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(top[k], kTop[k], 8) << side << " channel " << k;
            EXPECT_NEAR(bottom[k], kBottom[k], 8) << side << " channel " << k;
        }
    }
    // Cloud and stripes measure as in the RGB JPEG.
    const sg::test::StripedScene scene = sg::test::MakeStripedScene(800, 720, {12, 0.72, 24, 12, 0, 0.25}, 3);
    const std::string asCmyk = sg::test::CmykJpeg(scene.rgb.data(), 800, 720);
    const std::string asRgb = sg::test::EncodeJpeg(scene.rgb.data(), 800, 720, 95, TJSAMP_444);
    const auto c = DecodeThumbnail(Bytes(asCmyk), asCmyk.size(), 100);
    const auto j = DecodeThumbnail(Bytes(asRgb), asRgb.size(), 100);
    ASSERT_TRUE(c.ok && j.ok) << c.error;
    EXPECT_GT(j.thumbnail.facts.brightShare, 0.05);
    EXPECT_NEAR(c.thumbnail.facts.brightShare, j.thumbnail.facts.brightShare, 0.02);
    EXPECT_NEAR(c.thumbnail.facts.gapShare, j.thumbnail.facts.gapShare, 0.02);
    // Cut short it is refused, as any JPEG.
    EXPECT_FALSE(DecodeThumbnail(Bytes(cmyk), cmyk.size() / 2, 40).ok);
}

// A folder's PNG and CMYK images are present and measured as the JPEGs:
// size, bright and gap share in the list, nothing "does not decode".
TEST(PngScene, ACatalogueMeasuresPngAndCmykScenes) {
    sg::test::TempDir dir;
    sg::review::SceneCatalogue catalogue;
    catalogue.folder = dir.folder();
    const std::vector<std::uint8_t> white = TwoColours(std::array<std::uint8_t, 3>{240, 240, 240}.data(), kTop);
    const std::string png = sg::test::RgbPng(white.data(), kW, kH, 16);
    const std::string cmyk = sg::test::CmykJpeg(white.data(), kW, kH);
    dir.write("S1.png", png);
    dir.write("S2.jpg", cmyk);
    const char* names[] = {"S1.png", "S2.jpg", "S3.png"};
    for (int i = 0; i < 3; ++i) {
        sg::review::SceneRow row;
        row.index = i + 1;
        row.image = names[i];
        catalogue.rows.push_back(row);
        sg::review::RefreshFileState(catalogue, catalogue.rows.back());
    }
    EXPECT_EQ(catalogue.rows[0].state, sg::review::FileState::Present);
    EXPECT_EQ(catalogue.rows[0].bytes, png.size());
    EXPECT_EQ(catalogue.rows[2].state, sg::review::FileState::Missing);
    EXPECT_TRUE(sg::review::MeasureScenes(catalogue, 2).empty());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(catalogue.rows[static_cast<std::size_t>(i)].facts) << names[i];
        const sg::review::ImageFacts& facts = *catalogue.rows[static_cast<std::size_t>(i)].facts;
        EXPECT_EQ(facts.width, kW);
        EXPECT_NEAR(facts.brightShare, 0.5, 0.02) << names[i];
        EXPECT_DOUBLE_EQ(facts.gapShare, 0.0) << names[i];
    }
    std::ostringstream csv;
    sg::review::WriteSceneCsv(csv, catalogue);
    EXPECT_NE(csv.str().find("\r\n1,S1.png,,,present," + std::to_string(png.size()) + ",640,480,0.500,"), std::string::npos)
        << csv.str();
    EXPECT_NE(csv.str().find("\r\n2,S2.jpg,,,present," + std::to_string(cmyk.size()) + ",640,480,0.500,"), std::string::npos)
        << csv.str();
}

} // namespace
