// The contact sheet as a user gets it: files that open, with as many pages as
// the scenes need, thumbnails and placeholders where the cells are.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <filesystem>
#include <numeric>

#include "contactsheet/ContactSheet.h"
#include "state/StepError.h"
#include "support/PdfInfo.h"
#include "support/SceneFolder.h"

namespace {

using sg::contactsheet::WriteContactSheet;
using sg::test::SceneFolder;

// Scenes are numbered from 1, not from 0: a catalogue of three rows gives 1, 2, 3.
std::vector<int> AllOf(const sg::review::SceneCatalogue& catalogue) {
    std::vector<int> indexes(catalogue.rows.size());
    std::iota(indexes.begin(), indexes.end(), 1);
    return indexes;
}

// The ending decides, in capitals or not. A name that is just "pdf" has no ending and gives no
// format.
TEST(ContactSheet, FormatFromTheFileName) {
    EXPECT_EQ(sg::contactsheet::SheetFormatOf("/a/sheet.pdf"), sg::contactsheet::SheetFormat::Pdf);
    EXPECT_EQ(sg::contactsheet::SheetFormatOf("sheet.PNG"), sg::contactsheet::SheetFormat::Png);
    EXPECT_FALSE(sg::contactsheet::SheetFormatOf("sheet.jpg"));
    EXPECT_FALSE(sg::contactsheet::SheetFormatOf("pdf"));
}

// Twenty scenes fill a page and a started page counts as a whole one: 20 give 1, 21 give 2, and
// 5000 / 20 gives 250. No scenes means no page.
TEST(ContactSheet, PagesForScenes) {
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {5000, 250}};
    for (const auto& [scenes, pages] : cases) EXPECT_EQ(sg::contactsheet::SheetPages(scenes), pages) << scenes;
}

// The first page keeps the name asked for; the others get their number, from 2 on, before the
// ending.
TEST(ContactSheet, PngPagesGoBesideTheFirst) {
    EXPECT_EQ(sg::contactsheet::PngPageFiles("/out/sheet.png", 3),
              (std::vector<std::string>{"/out/sheet.png", "/out/sheet-2.png", "/out/sheet-3.png"}));
    EXPECT_EQ(sg::contactsheet::PngPageFiles("/out/sheet.png", 1), (std::vector<std::string>{"/out/sheet.png"}));
}

struct PageCase {
    const char* name;
    int scenes;
    int pages;
};
// GoogleTest finds this function by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// Each case runs through both tests below, once as a PDF and once as PNG files, so the two formats
// must agree on the page count.
class SheetPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(SheetPages, PdfOpensWithThePagesItNeeds) {
    SceneFolder scenes;
    scenes.AddMany(GetParam().scenes, QColor(200, 40, 40));
    const std::string out = scenes.dir.file("sheet.pdf");
    const auto result = WriteContactSheet(out, scenes.catalogue, AllOf(scenes.catalogue));
    EXPECT_EQ(result.pages, GetParam().pages);
    EXPECT_EQ(result.files, (std::vector<std::string>{out}));
    // Counted in the file itself, so a wrong number in the result can't hide a wrong file.
    EXPECT_EQ(sg::test::PdfPageCount(out), GetParam().pages);
}

TEST_P(SheetPages, PngOpensWithThePagesItNeeds) {
    SceneFolder scenes;
    scenes.AddMany(GetParam().scenes, QColor(200, 40, 40));
    const std::string out = scenes.dir.file("sheet.png");
    const auto result = WriteContactSheet(out, scenes.catalogue, AllOf(scenes.catalogue));
    EXPECT_EQ(result.pages, GetParam().pages);
    ASSERT_EQ(result.files, sg::contactsheet::PngPageFiles(out, GetParam().pages));
    for (const std::string& file : result.files) {
        const QImage page(QString::fromStdString(file));
        ASSERT_FALSE(page.isNull()) << file;
        EXPECT_EQ(page.size(), QSize(1240, 1754)) << file;  // A4 at 150 dpi
    }
    // Looks for one page too many: with 21 scenes and two pages, sheet-3.png must not exist.
    EXPECT_FALSE(scenes.dir.exists("sheet-" + std::to_string(GetParam().pages + 1) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SheetPages,
                         ::testing::Values(PageCase{"one", 1, 1}, PageCase{"full_page", 20, 1},
                                           PageCase{"one_over", 21, 2}, PageCase{"three", 41, 3}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Colour inside the thumbnail box of cell `slot` on a PNG page, a little off
// its middle (where a placeholder has its text).
QColor CellColour(const QImage& page, int slot) {
    // The layout is given in points, 72 to the inch, and the page is drawn at 150 dpi, so a point
    // is about 2.08 pixels.
    const double unit = 150.0 / 72.0;
    // A4 in points less a margin of 28 on both sides, and less 22 for a strip at the top, divided
    // into 4 columns and 5 rows. A cell is about 134.8 wide and 152.8 high.
    const double width = (595.28 - 56) / 4, height = (841.89 - 56 - 22) / 5;
    const double x = 28 + (slot % 4) * width + width / 2;
    // The lowest 27 points of a cell are left out of the box, and a quarter of the rest is the
    // sampling height. Slot 0 gives x = 95.4 and y = 81.4 points, which is pixel (198, 169); slot
    // 5 is the second column of the second row.
    const double y = 28 + 22 + (slot / 4) * height + (height - 27) / 4;
    return page.pixelColor(static_cast<int>(x * unit), static_cast<int>(y * unit));
}

// JPEG compression and scaling shift colours a little, so each channel may be off by up to 23: a
// red of 220 accepts 197 to 243.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

TEST(ContactSheet, CellsShowThumbnailsInTheOrderGivenAndPlaceholdersForMissing) {
    SceneFolder scenes;
    scenes.Add(QColor(220, 30, 30));
    scenes.Add(QColor());  // missing
    scenes.Add(QColor(30, 60, 220));
    const std::string out = scenes.dir.file("sheet.png");
    // The order 3, 1, 2 differs from that of the catalogue, so blue must come first, then red,
    // then the missing scene.
    WriteContactSheet(out, scenes.catalogue, {3, 1, 2});
    const QImage page(QString::fromStdString(out));
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(Near(CellColour(page, 0), QColor(30, 60, 220))) << CellColour(page, 0).name().toStdString();
    EXPECT_TRUE(Near(CellColour(page, 1), QColor(220, 30, 30))) << CellColour(page, 1).name().toStdString();
    // The missing scene's grey placeholder, and an empty fourth cell.
    EXPECT_TRUE(Near(CellColour(page, 2), QColor(235, 235, 235))) << CellColour(page, 2).name().toStdString();
    // Compared exactly, since nothing at all is drawn in a cell without a scene.
    EXPECT_EQ(CellColour(page, 3), QColor(Qt::white));
}

TEST(ContactSheet, AFileNotAJpegGetsAPlaceholderAndTheRestIsDrawn) {
    SceneFolder scenes;
    scenes.Add(QColor(220, 30, 30));
    // Written after the scene was added, so the catalogue still lists the image while its file
    // can't be decoded.
    scenes.dir.write(scenes.catalogue.rows[0].image, "not a jpeg at all");
    scenes.Add(QColor(30, 60, 220));
    const std::string out = scenes.dir.file("sheet.png");
    WriteContactSheet(out, scenes.catalogue, AllOf(scenes.catalogue));
    const QImage page(QString::fromStdString(out));
    EXPECT_TRUE(Near(CellColour(page, 0), QColor(235, 235, 235)));
    EXPECT_TRUE(Near(CellColour(page, 1), QColor(30, 60, 220)));
}

TEST(ContactSheet, RefusalsLeaveNoFile) {
    SceneFolder scenes;
    scenes.Add(QColor(220, 30, 30));
    // A refusal has two halves: the error thrown and no file at the target, not even a started
    // one.
    const auto refused = [&](const std::string& out, const std::vector<int>& indexes) {
        EXPECT_THROW(WriteContactSheet(out, scenes.catalogue, indexes), sg::StepError) << out;
        EXPECT_FALSE(std::filesystem::exists(out)) << out;
    };
    // In turn: an ending without a format, no scenes at all, scene 2 in a catalogue of one, and a
    // folder that doesn't exist, once for each format.
    refused(scenes.dir.file("sheet.jpg"), {1});
    refused(scenes.dir.file("sheet.pdf"), {});
    refused(scenes.dir.file("sheet.pdf"), {2});
    refused(scenes.dir.file("no/such/folder/sheet.pdf"), {1});
    refused(scenes.dir.file("no/such/folder/sheet.png"), {1});
}

TEST(ContactSheet, CancelledSheetKeepsTheOldFile) {
    SceneFolder scenes;
    // 21 scenes need two pages, so when the first progress call sets the flag there is still a
    // page to come.
    scenes.AddMany(21, QColor(220, 30, 30));
    const std::string out = scenes.dir.file("sheet.pdf");
    scenes.dir.write("sheet.pdf", "the old sheet");
    std::atomic<bool> cancel{false};
    EXPECT_THROW(WriteContactSheet(out, scenes.catalogue, AllOf(scenes.catalogue),
                                   [&](int, int) { cancel = true; }, &cancel),
                 sg::StepError);
    EXPECT_EQ(scenes.dir.read("sheet.pdf"), "the old sheet");
    // The 21 images and the old sheet make 22 entries; a leftover from the cancelled run would
    // make it 23.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scenes.dir.path()), {}), 22);  // no temporary left
}

TEST(ContactSheet, ProgressTellsEveryPage) {
    SceneFolder scenes;
    scenes.AddMany(41, QColor(220, 30, 30));
    std::vector<std::pair<int, int>> told;
    WriteContactSheet(scenes.dir.file("sheet.pdf"), scenes.catalogue, AllOf(scenes.catalogue),
                      [&](int page, int pages) { told.emplace_back(page, pages); });
    // Pages are told from 1 upwards, one call for each, with the total known from the first call:
    // 41 scenes make 3.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

} // namespace
