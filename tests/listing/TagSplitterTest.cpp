// The one-pass split against the four replace-alls applied line by line.
#include "listing/TagSplitter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "harness_common.h"

namespace {

// The split as the rules say it: line reading, four replace-alls, line writing.
std::string PlainSplit(const std::string& lines) {
    // The order of the four steps matters. The href rule needs its quote, so it runs before the
    // quotes go; the quotes go before tags are parted, so that a quote between > and < doesn't
    // hide a pair; the empty cell comes last because its pattern includes a line end that the
    // earlier steps insert.
    std::string out;
    for (const std::string& line : sg::fuzz::SplitLines(lines)) {
        std::string s = sg::fuzz::Replaced(line, "            href=\"", "\r\n");
        s = sg::fuzz::Replaced(s, "\"", "");
        s = sg::fuzz::Replaced(s, "><", ">\r\n<");
        s = sg::fuzz::Replaced(s, "<td>\xA0</td>\r\n", "");
        // The line's own end is added after the replacements, so an empty cell at the end of a
        // line has no line end to match and stays.
        out += s + "\r\n";
    }
    return out;
}

std::string Split(const std::string& lines) {
    // The splitter writes into a buffer the caller provides, sized from the input length, and
    // returns the position after the last byte written. The string is then cut to that length.
    std::string out(sg::listing::SplitCapacity(lines.size()), '\0');
    const char* end = sg::listing::SplitLines(lines, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// One input with its expected output; the label is printed when a check fails.
struct SplitCase {
    const char* what;
    std::string lines;
    std::string split;
};

TEST(TagSplitter, CasesOfTheRules) {
    const SplitCase cases[] = {
        {"tags apart", "<TR><td>x</td></TR>", "<TR>\r\n<td>x</td>\r\n</TR>\r\n"},
        {"indented href starts a line", "<td><A             href=\"http://h/?m=VIEWBROWSE\">Image</A></td>",
         "<td>\r\n<A \r\nhttp://h/?m=VIEWBROWSE>Image</A>\r\n</td>\r\n"},
        {"eleven blanks are no indented href", "<A" + std::string(11, ' ') + "href=\"x\">",
         "<A" + std::string(11, ' ') + "href=x>\r\n"},
        {"quotes go", "a\"b\"\"c", "abc\r\n"},
        {"quote between > and < joins them", "<b>\"<i>", "<b>\r\n<i>\r\n"},
        {"two quotes between", "<b>\"\"<i>", "<b>\r\n<i>\r\n"},
        {"empty cell before a tag goes", "<td>x</td><td>\xA0</td><td>y</td>", "<td>x</td>\r\n<td>y</td>\r\n"},
        {"empty cell at the line's end stays", "<td>x</td><td>\xA0</td>", "<td>x</td>\r\n<td>\xA0</td>\r\n"},
        {"empty cell before an indented href goes", "<td>\xA0</td>            href=\"u",
         "u\r\n"},
        {"a cell joined by a removal is not removed again",
         "<td>\xA0<td>\xA0</td>            href=\"</td>            href=\"", "<td>\xA0</td>\r\n\r\n"},
        {"empty lines", "\r\n\r\n", "\r\n\r\n"},
        {"lone CR and lone LF", "a\rb\nc", "a\r\nb\nc\r\n"},
        {"a last line without an end", "<a>\r\n<b><c>", "<a>\r\n<b>\r\n<c>\r\n"},
        {"a line that is only a quote", "x\r\n\"", "x\r\n\r\n"},
        {"no tag pair across a line end", "<a>\r\n<b>", "<a>\r\n<b>\r\n"},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Split(c.lines), c.split) << c.what;
        // The reference is held to the same table, so the random test below compares against rules
        // that are themselves checked.
        EXPECT_EQ(PlainSplit(c.lines), c.split) << c.what << " (the rules themselves)";
    }
}

// Random lines made of the pieces the rules look for, and pieces of them.
TEST(TagSplitter, AgreesWithTheReplaceAllsOnRandomLines) {
    const char* const pieces[] = {"\"", "<", ">", "><", ">\"<", "<td>", "</td>", "\xA0", "<td>\xA0</td>",
                                  "            href=\"", " ", "      ", "href=", "\r", "\n", "\r\n", "x", "A"};
    // The fixed seed gives the same lines in each run, so a failure can be repeated.
    std::mt19937 random(2024);
    for (int round = 0; round < 5000; ++round) {
        std::string lines;
        // Between 1 and 60 pieces a line, enough for patterns to meet, overlap and straddle line
        // ends.
        const int count = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) lines += pieces[random() % std::size(pieces)];
        ASSERT_EQ(Split(lines), PlainSplit(lines)) << "lines: \"" << lines << "\"";
    }
}

TEST(TagSplitter, StaysWithinItsCapacity) {
    // Short inputs that grow a lot: three lone CRs become three line ends of two bytes, so 3 bytes
    // turn into 6, and "x" turns into 3.
    for (const std::string& lines : {std::string("><><><"), std::string("\r\r\r"), std::string("x"), std::string(">\"<\"")}) {
        EXPECT_LE(Split(lines).size(), sg::listing::SplitCapacity(lines.size())) << lines;
    }
}

} // namespace
