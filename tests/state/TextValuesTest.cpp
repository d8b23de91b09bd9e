/*
 * Checks the conversions between text, doubles and 16-bit integers, and the literal search and
 * replace on text. Most tests walk a table of inputs with expected results and print the failing
 * input, so a new case is usually one more row. Values that do not fit are expected to raise
 * StepError, and for both numeric conversions the message must show the offending value. The tests
 * share no state, so they can run in any order.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "state/StepError.h"
#include "state/TextValues.h"

namespace {

using sg::StepError;

struct NumericCase {
    const char* text;
    double value;
};

TEST(NumericValue, LongestLeadingNumberWithBlanksSkippedAnywhere) {
    // Space, tab and line feed are dropped even inside a number, so "2e 2" reads as 2e2 and gives
    // 200. The byte \xA0 does not count as a blank and ends the number before it starts. An
    // exponent without digits is ignored, so "1e+" gives 1. The literal "\xA0" "5" is split
    // because the hex escape would otherwise take the 5 as one of its digits.
    const NumericCase cases[] = {
        {"", 0},          {"abc", 0},       {"  7", 7},        {"3abc", 3},
        {"1 2x", 12},     {"2.5", 2.5},     {"-3", -3},        {"+4", 4},
        {"\t1\n2", 12},   {"1.2.3", 1.2},   {"1e3", 1000},     {"1E-2", 0.01},
        {"1e", 1},        {"1e+", 1},       {"1ex", 1},        {"2e 2", 200},
        {".5", 0.5},      {"5.", 5},        {"-", 0},          {".", 0},
        {"- 5", -5},      {"1,5", 1},       {"00012", 12},     {"0.000", 0},
        {"1e-400", 0},    {"1e308", 1e308}, {"-.25x", -0.25},  {"12 34 ", 1234},
        {"x12", 0},       {"\xA0" "5", 0},  {"1e2e3", 100},    {"--1", 0},
        {"0.1e1", 1},     {"\n\n-\n1\n.\n5", -1.5},
    };
    for (const auto& c : cases) {
        // The comparison is exact, so "1E-2" must give the very double that the literal 0.01
        // denotes.
        EXPECT_EQ(sg::NumericValue(c.text), c.value) << "text: \"" << c.text << "\"";
    }
}

TEST(NumericValue, FailsOnlyBeyondTheRangeOfADouble) {
    // Overflow arises in three ways: by the exponent, by 400 plain zeros without one, and by an
    // exponent that does not itself fit a signed 64-bit integer.
    const std::string texts[] = {"1e400", "-1e400", "1" + std::string(400, '0'), "9e99999999999999999999"};
    for (const auto& text : texts) {
        EXPECT_THROW(sg::NumericValue(text), StepError) << text;
    }
    // Tiny values are not failures: they are as near zero as a double gets.
    EXPECT_EQ(sg::NumericValue("0." + std::string(400, '0') + "1"), 0.0);
    // An exponent too long for an integer must still count as a tiny value here and give zero, not
    // an error.
    EXPECT_EQ(sg::NumericValue("1e-99999999999999999999"), 0.0);
    EXPECT_GT(sg::NumericValue("1e-310"), 0.0);  // subnormal, still representable
    try {
        sg::NumericValue("1e400");
        // Reached only when nothing was thrown; FAIL records a failure and returns, so the handler
        // below does not see it.
        FAIL();
    } catch (const StepError& e) {
        EXPECT_NE(std::string(e.what()).find("1e400"), std::string::npos) << e.what();
    }
}

TEST(NumericValue, LongTextIsHandled) {
    // A number of 100000 digits is about 7.8e99999, far beyond the largest double of about
    // 1.8e308.
    std::string digits(100000, '7');
    EXPECT_THROW(sg::NumericValue(digits), StepError);
    std::string spaced;
    for (int i = 0; i < 100000; ++i) spaced += " ";
    spaced += "42";
    EXPECT_EQ(sg::NumericValue(spaced), 42);
}

struct RoundCase {
    double value;
    int expected;
};

TEST(ToInt16, RoundsHalfToEven) {
    // The range applies to the rounded result, not to the input. So -32768.5, a tie between -32769
    // and -32768, goes to the even -32768 and is accepted, and 32767.4 comes down to 32767.
    const RoundCase cases[] = {
        {2.5, 2},       {3.5, 4},         {-2.5, -2},          {-3.5, -4},     {0.5, 0},
        {1.5, 2},       {0.49999, 0},     {2.5000001, 3},      {-0.5, 0},      {0, 0},
        {32767.4, 32767}, {32767, 32767}, {-32768.4, -32768},  {-32768.5, -32768},
        {12, 12},       {-3, -3},         {1e-300, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::ToInt16(c.value), c.expected) << "value " << c.value;
    }
}

TEST(ToInt16, FailsOutsideTheRange) {
    // The first value is a tie whose even neighbour is 32768, one too many; -32768.51 is past the
    // tie and rounds to -32769. Infinities and NaN must fail as well.
    const double cases[] = {32767.5, 32768, 40000, -32768.51, -32769, 1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double v : cases) {
        EXPECT_THROW(sg::ToInt16(v), StepError) << "value " << v;
    }
    try {
        sg::ToInt16(32767.5);
        FAIL();
    } catch (const StepError& e) {
        EXPECT_NE(std::string(e.what()).find("32767.5"), std::string::npos) << e.what();
    }
}

TEST(NumberText, SixteenBit) {
    // The pair holds std::int16_t so that the call is made with a 16-bit argument and not with a
    // double.
    const std::pair<std::int16_t, const char*> cases[] = {
        {12, "12"}, {-3, "-3"}, {0, "0"}, {32767, "32767"}, {-32768, "-32768"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(sg::NumberText(n), text);
}

TEST(NumberText, RealShortestFormWithoutFractionWhenWhole) {
    // Whole values carry no point and no exponent, even at 1e14, and negative zero loses its sign.
    // One third needs 16 digits before it reads back as the same double.
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},          {2.5, "2.5"},          {0.1, "0.1"},         {-0.5, "-0.5"},
        {0.0, "0"},          {-0.0, "0"},           {1234567.0, "1234567"}, {1e14, "100000000000000"},
        {100.0, "100"},      {1.0 / 3, "0.3333333333333333"}, {32767.0, "32767"},
        {0.0001, "0.0001"},  {123.456, "123.456"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(sg::NumberText(v), text) << v;
}

TEST(NumberText, RealRoundTripsThroughNumericValue) {
    const double values[] = {3, 2.5, 0.1, 1.0 / 3, -7.125, 1e14, 123456789.25, 1e-5, 1e20, 6.02e23,
                             -1e-7, 32767.5, 1.7976931348623157e308};
    for (double v : values) {
        std::string text = sg::NumberText(v);
        EXPECT_EQ(sg::NumericValue(text), v) << text;
        // NumericValue skips blanks, so a stray space in the text would pass the round trip above
        // unnoticed.
        EXPECT_EQ(text.find(' '), std::string::npos) << text;
    }
}

struct ContainsCase {
    const char* line;
    const char* pattern;
    bool expected;
};

TEST(Contains, TextBetweenAsterisksAnywhereCaseSensitive) {
    // One asterisk at either end is dropped if present, and the rest is sought literally: "*a*b*"
    // looks for "a*b". The pattern "**" leaves an empty text, which is found in every line, even
    // an empty one.
    const ContainsCase cases[] = {
        {"<A HREF=x?VIEWBROWSE=1>", "*VIEWBROWSE*", true},
        {"<a href=x?viewbrowse=1>", "*VIEWBROWSE*", false},
        {"VIEWBROWSE", "*VIEWBROWSE*", true},
        {"VIEWBROWS", "*VIEWBROWSE*", false},
        {"", "*a*", false},
        {"abc", "*?*", false},          // ? is not special
        {"a?c", "*?*", true},
        {"a[b]c", "*[b]*", true},       // [ ] are not special
        {"abc", "*[b]*", false},
        {"a#c", "*#*", true},
        {"anything", "**", true},
        {"", "**", true},
        {"a*b", "*a*b*", true},         // inner asterisk is a plain character
        {"axb", "*a*b*", false},
        {"xVIEWBROWSEy", "VIEWBROWSE", true},  // no asterisks: the text itself
        {"xVIEWBROWSEy", "*VIEWBROWSE", true},
        {"xviewbrowsey", "VIEWBROWSE", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::Contains(c.line, c.pattern), c.expected)
            << "line \"" << c.line << "\" pattern \"" << c.pattern << "\"";
    }
}

struct ReplaceCase {
    // These are std::string and not const char* because one case holds NUL bytes, which would cut
    // a C string short.
    std::string text, find, replacement, expected;
};

TEST(ReplaceAll, LeftToRightNonOverlappingNotRescanned) {
    // In "aaa" the first two letters become X and the last one stays, giving "Xa". In "abab" the
    // result "baba" contains a new "ab" across the seam, which must not be replaced again. An
    // empty search text changes nothing.
    const ReplaceCase cases[] = {
        {"aaa", "aa", "X", "Xa"},
        {"3.6.2<BR>", "<BR>", "", "3.6.2"},
        {"a\nb\n", "\n", "\r\n", "a\r\nb\r\n"},
        {"abab", "ab", "ba", "baba"},
        {"aaaa", "a", "aa", "aaaaaaaa"},
        {"aaaa", "aa", "", ""},
        {"xyz", "q", "Q", "xyz"},
        {"xyz", "", "Q", "xyz"},
        {"", "a", "b", ""},
        {"Hello hello", "hello", "bye", "Hello bye"},
        {"<td><td>", "<td>", "<td>\r\n", "<td>\r\n<td>\r\n"},
        {"abcabc", "abc", "xyz", "xyzxyz"},
        {"a\xA0" "b", "\xA0", " ", "a b"},
        {std::string("a\0b\0", 4), std::string("\0", 1), "-", "a-b-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::ReplaceAll(c.text, c.find, c.replacement), c.expected)
            << "\"" << c.text << "\" find \"" << c.find << "\" by \"" << c.replacement << "\"";
        std::string inPlace = c.text;
        sg::ReplaceAllIn(inPlace, c.find, c.replacement);
        EXPECT_EQ(inPlace, c.expected)
            << "in place: \"" << c.text << "\" find \"" << c.find << "\" by \"" << c.replacement << "\"";
    }
}

TEST(ReplaceAll, ReplacementTakenFromTheTextItself) {
    std::string text = "a-b-c";
    // The view points into the buffer that is about to be edited. The "b" at index 2 takes the
    // dash from index 1, so "a-b-c" becomes "a---c".
    std::string_view dash(text.data() + 1, 1);
    sg::ReplaceAllIn(text, "b", dash);
    EXPECT_EQ(text, "a---c");
}

// A whole listing is one "line" when its lines end in lone LFs; a quadratic
// replace would not finish here within the test's time limit.
TEST(ReplaceAll, LargeTextInAllThreeShapes) {
    // Each line is 3 bytes, so the 6,000,000 bytes grow to 8,000,000, keep their size, or shrink
    // to 2,000,000 in the cases below.
    const std::size_t lines = 2'000'000;
    std::string text;
    text.reserve(lines * 4);
    for (std::size_t i = 0; i < lines; ++i) text += "ab\n";

    std::string grown = sg::ReplaceAll(text, "\n", "\r\n");
    ASSERT_EQ(grown.size(), lines * 4);
    EXPECT_EQ(grown.substr(0, 8), "ab\r\nab\r\n");

    std::string same = text;
    sg::ReplaceAllIn(same, "ab", "cd");
    // A wrong size must stop the test here, since on a text under six bytes the subtraction below
    // would wrap and substr would throw.
    ASSERT_EQ(same.size(), text.size());
    EXPECT_EQ(same.substr(same.size() - 6), "cd\ncd\n");

    std::string shrunk = text;
    sg::ReplaceAllIn(shrunk, "b\n", "");
    EXPECT_EQ(shrunk, std::string(lines, 'a'));

    std::string grownIn = text;
    sg::ReplaceAllIn(grownIn, "\n", "\r\n");
    EXPECT_EQ(grownIn, grown);
}

} // namespace
