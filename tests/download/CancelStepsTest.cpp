#include <gtest/gtest.h>

#include <filesystem>

#include "download/CancelSteps.h"
#include "state/FileChannels.h"
#include "support/TempDir.h"

namespace {

// Cancel, from the window and from the console alike: the channels closed, the
// two page files deleted, "lastfile", the images and a folder at a page
// file's name left alone.
TEST(CancelSteps, ClosesTheChannelsAndDeletesOnlyThePageFiles) {
    sg::test::TempDir dir;
    dir.write("first.txt", "\"page\"\r\n");
    dir.write("lastfile", " 7 \r\n");
    dir.write("150100_102233.jpg", "jpeg");
    std::filesystem::create_directory(dir.path() / "first2.txt");
    sg::FileChannels files;
    files.OpenForReading(1, dir.file("lastfile"));

    sg::download::CancelSteps(files, dir.folder());

    EXPECT_FALSE(files.IsOpen(1));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "first.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "first2.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lastfile"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "150100_102233.jpg"));
}

TEST(CancelSteps, WithoutAWorkingFolderOnlyClosesTheChannels) {
    sg::test::TempDir dir;
    dir.write("first.txt", "\"page\"\r\n");
    sg::FileChannels files;
    files.OpenForReading(2, dir.file("first.txt"));
    sg::download::CancelSteps(files, "");
    EXPECT_FALSE(files.IsOpen(2));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "first.txt"));
}

} // namespace
