/*
 * Checks how FieldReader cuts the bytes of an open channel into fields. Each table row is written
 * to a temporary file, read back through Fields and compared with the expected list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/FieldReader.h"
#include "state/FileChannels.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

// Besides collecting the fields, each call checks that Next throws StepError at the end of the
// file, so callers must ask AtEnd first. The reader only borrows the channel, which is opened and
// closed here.
std::vector<std::string> Fields(const std::string& bytes) {
    sg::test::TempDir dir;
    dir.write("f", bytes);
    sg::FileChannels files;
    files.OpenForReading(1, dir.file("f"));
    sg::query::FieldReader reader(files, 1);
    std::vector<std::string> out;
    while (!reader.AtEnd()) out.push_back(reader.Next());
    EXPECT_THROW(reader.Next(), sg::StepError);
    files.Close(1);
    return out;
}

using V = std::vector<std::string>;

// A comma and a line end each close a field, so "a,\r\nb" has an empty field between them. After a
// closing quote, the rest up to the comma is dropped, which is how " tail" disappears.
TEST(FieldReader, SplitsAsTheQueryLoaderReads) {
    struct Case {
        const char* label;
        std::string bytes;
        V fields;
    } cases[] = {
        {"whole lines, leading blanks dropped", "  a b \r\nc\r\n", V{"a b ", "c"}},
        {"empty lines give empty fields", "a\r\n\r\n\r\nb", V{"a", "", "", "b"}},
        {"comma splits", "NORTH_LATITUDE = 45,5\r\n", V{"NORTH_LATITUDE = 45", "5"}},
        {"comma before the line end", "a,\r\nb", V{"a", "", "b"}},
        {"quoted keeps commas", "\"x, y\" tail, z\r\n", V{"x, y", "z"}},
        {"quoted to the line end", "\"open, text\r\nb", V{"open, text", "b"}},
        {"quote inside an unquoted field stays", "a\"b\",c", V{"a\"b\"", "c"}},
        {"tabs before a field skipped", "\t x", V{"x"}},
        {"CR alone ends a line", "a\rb\r\n", V{"a", "b"}},
        {"lone LF stays in the field", "a\nb\r\n", V{"a\nb"}},
        {"empty file", "", V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(Fields(c.bytes), c.fields) << c.label;
}

// Two fields a line make 400000, the last line holding indexes 399998 and 399999. Rescanning the
// file from its start for each field would take quadratic time here.
TEST(FieldReader, LongFileIsReadInOnePass) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += "k" + std::to_string(i) + ",v\r\n";
    auto fields = Fields(bytes);
    ASSERT_EQ(fields.size(), 400000u);
    EXPECT_EQ(fields[399998], "k199999");
    EXPECT_EQ(fields[399999], "v");
}

} // namespace
