/*
 * Tests finding lines inside a text block by position. CR or CR LF ends a line, while a lone LF is
 * ordinary content.
 */
#include "state/LineBlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AroundCase {
    std::string block;
    // An index into block; next is the index where the following line starts, or the block's size
    // at the end.
    std::size_t at;
    std::string line;
    std::size_t next;
};

TEST(LineBlocks, LineAroundAPlaceEndsAtCrOrCrLfAndKeepsLoneLf) {
    // In the second case "cd" fills 4 and 5 and its CR LF 6 and 7, so next is 8.
    const AroundCase cases[] = {
        {"abc", 1, "abc", 3},
        {"ab\r\ncd\r\nef", 4, "cd", 8},
        {"ab\rcd\ref", 4, "cd", 6},
        {"ab\r\n\ncd\r\n", 5, "\ncd", 9},  // an LF right after CR LF starts the next line
        {"a\nb\r\n", 2, "a\nb", 5},
        {"x\r\ny", 3, "y", 4},
    };
    for (const AroundCase& c : cases) {
        const sg::LineSpan span = sg::LineAround(c.block, 0, c.at);
        EXPECT_EQ(span.In(c.block), c.line) << c.at;
        EXPECT_EQ(span.next, c.next) << c.at;
    }
    // The search back stops at the line start it is given.
    EXPECT_EQ(sg::LineAround("ab\r\ncd", 4, 5).In("ab\r\ncd"), "cd");
}

TEST(LineBlocks, LastLineWithOrWithoutItsEnd) {
    // A final line end closes the last line and opens no empty one after it.
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n", "b"}, {"a\r\nb", "b"}, {"a\r", "a"},       {"\r\n", ""},
        {"a\r\n\r\n", ""},   {"a\r\nb\n", "b\n"}, {"a\r\n\n", "\n"}, {"only", "only"},
    };
    for (const auto& [block, last] : cases) EXPECT_EQ(sg::LastLine(block), last) << block;
}

} // namespace
