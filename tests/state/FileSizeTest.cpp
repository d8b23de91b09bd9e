/*
 * Compares the two ways to ask for a file's length: both agree on a regular file, but where there
 * is no size FileSize throws StepError and FileSizeOrZero returns 0. A zero from the latter
 * therefore does not prove that an empty file exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "state/FileSize.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

TEST(FileSize, SizesOfFilesAndWhatHasNone) {
    sg::test::TempDir dir;
    dir.write("empty.jpg", "");
    dir.write("three.jpg", "\xFF\xD8\xFF");
    std::filesystem::create_directory(dir.path() / "sub");

    EXPECT_EQ(sg::FileSize(dir.file("three.jpg")), 3u);
    EXPECT_EQ(sg::FileSizeOrZero(dir.file("three.jpg")), 3u);
    EXPECT_EQ(sg::FileSize(dir.file("empty.jpg")), 0u);

    struct Case {
        const char* name;
    };
    // A folder is treated like a missing file, although the name exists.
    for (const Case& c : {Case{"missing.jpg"}, Case{"sub"}, Case{"missing/deeper.jpg"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        EXPECT_EQ(sg::FileSizeOrZero(path), 0u);
        try {
            sg::FileSize(path);
            ADD_FAILURE() << "no StepError";
        } catch (const sg::StepError& e) {
            // The message must hold the full path in double quotes.
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
        }
    }
}

} // namespace
