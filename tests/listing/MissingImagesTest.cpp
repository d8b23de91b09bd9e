// Which images of the listing the working folder lacks, and how their indexes are written.
#include <gtest/gtest.h>

#include "listing/MissingImages.h"
#include "support/TempDir.h"

namespace {

// Indexes count from 1, so item 1 is a.jpg and item 6 has no name at all. The file d.jpg does lie
// in the folder, but item 4 reaches for it through the parent, and the name as written counts.
TEST(MissingImages, AbsentEmptyUnnamedAndUnsafeItemsAreMissing) {
    sg::test::TempDir dir;
    dir.write("a.jpg", "jpeg");
    dir.write("b.jpg", "");
    dir.write("d.jpg", "jpeg");
    std::filesystem::create_directories(dir.path() / "e.jpg");  // a folder is no image
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg", "../d.jpg", "e.jpg"};

    EXPECT_EQ(sg::listing::MissingImages(dir.folder(), names, 1, 6), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(sg::listing::MissingImages(dir.folder(), names, 2, 3), (std::vector<int>{2, 3}));
    // Index 0 stands for no item and isn't reported; item 1 is present, so nothing is left.
    EXPECT_EQ(sg::listing::MissingImages(dir.folder(), names, 0, 1), (std::vector<int>{}));
    // A first index above the last is an empty range, not an error.
    EXPECT_EQ(sg::listing::MissingImages(dir.folder(), names, 4, 3), (std::vector<int>{}));
}

TEST(MissingImages, PresentImageSizeIsZeroUnlessAFileWithBytes) {
    sg::test::TempDir dir;
    dir.write("a.jpg", "jpeg");
    dir.write("b.jpg", "");
    std::filesystem::create_directories(dir.path() / "e.jpg");
    // A link counts with the size of its target, here 4 bytes.
    std::filesystem::create_symlink(dir.path() / "a.jpg", dir.path() / "link.jpg");
    const struct {
        const char* name;
        std::uintmax_t size;
    } cases[] = {{"a.jpg", 4}, {"link.jpg", 4}, {"b.jpg", 0}, {"c.jpg", 0}, {"e.jpg", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(sg::listing::PresentImageSize(dir.folder() + c.name), c.size) << c.name;
        // Presence must agree with the size: zero bytes, a folder or no file all mean absent.
        EXPECT_EQ(sg::listing::ImagePresent(dir.folder() + c.name), c.size != 0) << c.name;
    }
}

TEST(MissingImages, IndexesAreWrittenAsRanges) {
    const struct {
        std::vector<int> indexes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{7}, "7"},
        {{1, 2, 3, 7, 9, 10}, "1-3,7,9-10"},
        {{4, 5}, "4-5"},
        {{1, 3, 5}, "1,3,5"},
    };
    // Two neighbours already make a range, so 4 and 5 give "4-5", while a lone index stands by
    // itself.
    for (const auto& c : cases) EXPECT_EQ(sg::listing::IndexRangesText(c.indexes), c.text);
}

// The count picks singular or plural, and a count of zero gives no notice.
TEST(MissingImages, NoticeBeforeTheResumeIndex) {
    EXPECT_EQ(sg::listing::MissingBeforeResumeText(3, 8), "3 images before item 8 are missing");
    EXPECT_EQ(sg::listing::MissingBeforeResumeText(1, 2), "1 image before item 2 is missing");
    EXPECT_EQ(sg::listing::MissingBeforeResumeText(0, 8), "");
}

} // namespace
