/*
 * Checks which names from a listing may be used as a file directly in the working folder, one test
 * for accepted names and one for refused ones.
 */
#include "listing/PlainFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainFileName, AcceptsNamesOfTheListing) {
    EXPECT_TRUE(sg::listing::IsPlainFileName("150100_102233.jpg"));
    EXPECT_TRUE(sg::listing::IsPlainFileName("15 JAN 00_102.jpg"));
    EXPECT_TRUE(sg::listing::IsPlainFileName(".jpg"));
    // Only the exact names "." and ".." are special; leading dots alone don't disqualify a name.
    EXPECT_TRUE(sg::listing::IsPlainFileName("..jpg"));
    EXPECT_TRUE(sg::listing::IsPlainFileName("a\\b.jpg"));  // a backslash is an ordinary character here
}

TEST(PlainFileName, RefusesWhatWouldLeaveTheFolderOrNameNoFile) {
    EXPECT_FALSE(sg::listing::IsPlainFileName(""));
    EXPECT_FALSE(sg::listing::IsPlainFileName("."));
    EXPECT_FALSE(sg::listing::IsPlainFileName(".."));
    EXPECT_FALSE(sg::listing::IsPlainFileName("../x.jpg"));
    EXPECT_FALSE(sg::listing::IsPlainFileName("sub/x.jpg"));
    EXPECT_FALSE(sg::listing::IsPlainFileName("/etc/passwd"));
    // The explicit length 6 keeps the zero byte inside the string, which a plain literal would end
    // at.
    EXPECT_FALSE(sg::listing::IsPlainFileName(std::string("x\0.jpg", 6)));
}

} // namespace
