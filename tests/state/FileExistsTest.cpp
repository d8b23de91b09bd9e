/*
 * Tests sg::FileExists, which answers whether a name can be opened for reading and borrows channel
 * 2 of the caller's FileChannels to find out. After the answer the channel is closed again, and a
 * channel 2 already in use gives false instead of being taken over. Folders and unreadable files
 * also count as not existing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "support/TempDir.h"

namespace {

TEST(FileExists, EmptyFileFolderMissing) {
    sg::test::TempDir dir;
    // No bytes at all, so a true answer cannot depend on there being content to read.
    dir.write("empty.jpg", "");
    dir.write("full.jpg", "\xFF\xD8");
    std::filesystem::create_directory(dir.path() / "sub");
    sg::FileChannels files;
    EXPECT_TRUE(sg::FileExists(files, dir.file("empty.jpg")));
    EXPECT_TRUE(sg::FileExists(files, dir.file("full.jpg")));
    EXPECT_FALSE(sg::FileExists(files, dir.file("sub")));
    EXPECT_FALSE(sg::FileExists(files, dir.folder()));
    EXPECT_FALSE(sg::FileExists(files, dir.file("missing.jpg")));
    EXPECT_FALSE(sg::FileExists(files, dir.file("missing/deeper.jpg")));
    EXPECT_FALSE(sg::FileExists(files, ""));
    EXPECT_FALSE(files.IsOpen(2));  // closed again at once
    // Asking about a missing name must not create it, as opening for writing would.
    EXPECT_FALSE(dir.exists("missing.jpg"));
    EXPECT_EQ(dir.read("full.jpg"), "\xFF\xD8");
}

TEST(FileExists, BusyChannelTwoGivesFalseAndStaysOpen) {
    sg::test::TempDir dir;
    dir.write("a.txt", "line1\r\nline2\r\n");
    dir.write("b.jpg", "x");
    sg::FileChannels files;
    files.OpenForReading(2, dir.file("a.txt"));
    EXPECT_EQ(files.ReadLine(2), "line1");
    // b.jpg exists and is readable, so this false comes from the occupied channel alone.
    EXPECT_FALSE(sg::FileExists(files, dir.file("b.jpg")));
    EXPECT_TRUE(files.IsOpen(2));
    EXPECT_EQ(files.ReadLine(2), "line2");  // the open file is untouched
    files.Close(2);

    // Channel 1 in use does not matter.
    files.OpenForReading(1, dir.file("a.txt"));
    EXPECT_TRUE(sg::FileExists(files, dir.file("b.jpg")));
    EXPECT_TRUE(files.IsOpen(1));
    files.Close(1);
}

TEST(FileExists, NoAccessGivesFalse) {
    // Root opens a file of mode 0 anyway, which would turn the expected false into true.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    sg::test::TempDir dir;
    dir.write("secret.jpg", "x");
    ::chmod(dir.file("secret.jpg").c_str(), 0);
    sg::FileChannels files;
    EXPECT_FALSE(sg::FileExists(files, dir.file("secret.jpg")));
}

TEST(FileExists, FifoDoesNotBlock) {
    sg::test::TempDir dir;
    // A plain open of a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    sg::FileChannels files;
    EXPECT_TRUE(sg::FileExists(files, dir.file("pipe")));  // can be opened for reading
    EXPECT_FALSE(files.IsOpen(2));
}

} // namespace
