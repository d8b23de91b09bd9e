/*
 * Checks that a folder path gains a separator only when it lacks one, and that reading a file
 * keeps its bytes unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/FolderPath.h"
#include "state/WholeFile.h"
#include "support/TempDir.h"

namespace {

TEST(FolderPath, EndsWithOneSeparator) {
    struct Case {
        const char* folder;
        const char* expected;
    };
    for (const Case& c : {Case{"", "/"}, Case{"/", "/"}, Case{"/data/work", "/data/work/"},
                          Case{"/data/work/", "/data/work/"}, Case{"work", "work/"}}) {
        EXPECT_EQ(sg::WithSeparator(c.folder), c.expected) << c.folder;
    }
}

TEST(WholeFile, ReadsEveryByteOrNothing) {
    sg::test::TempDir dir;
    // The explicit length of 13 keeps the bytes after the embedded NUL.
    const std::string bytes("line\r\n\0\xFF\xD8 end", 13);
    dir.write("data.bin", bytes);
    dir.write("empty.txt", "");

    EXPECT_EQ(sg::ReadWholeFile(dir.file("data.bin")), bytes);
    // An empty file gives an empty string, which differs from the nullopt of a file that cannot be
    // read.
    EXPECT_EQ(sg::ReadWholeFile(dir.file("empty.txt")), std::string());
    EXPECT_EQ(sg::ReadWholeFile(dir.file("missing.txt")), std::nullopt);
    EXPECT_EQ(sg::ReadWholeFile(dir.file("missing/deeper.txt")), std::nullopt);
}

} // namespace
