// The listing's line ends made CR LF over its bytes as they come, against line
// reading, the replace-all of LF by CR LF and line writing.
#include "listing/LineEndNormaliser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "harness_common.h"

namespace {

std::string PlainNormalised(const std::string& listing) {
    std::string out;
    for (const std::string& line : sg::fuzz::SplitLines(listing)) out += sg::fuzz::Replaced(line, "\n", "\r\n") + "\r\n";
    return out;
}

// The listing given to the normaliser in pieces of `step` bytes, each taken
// as the listing's reading takes it (Next) and, apart, as a copy (Append).
std::string Normalised(const std::string& listing, std::size_t step) {
    sg::listing::LineEndNormaliser next, append;
    std::string out, copied, scratch;
    for (std::size_t at = 0; at < listing.size(); at += step) {
        const std::string_view piece = std::string_view(listing).substr(at, step);
        out += next.Next(piece, scratch);
        append.Append(piece, copied);
    }
    next.Finish(out);
    append.Finish(copied);
    EXPECT_EQ(out, copied) << "\"" << listing << "\" in pieces of " << step;
    return out;
}

TEST(LineEndNormaliser, CasesOfTheRules) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"}, {"a\nb\n", "a\r\nb\r\n\r\n"}, {"a\rb", "a\r\nb\r\n"},
        {"a", "a\r\n"},               {"", ""},                     {"\r\n\n", "\r\n\r\n\r\n"},
        {"\n\r", "\r\n\r\n"},         {"a\r", "a\r\n"},
    };
    for (const auto& [listing, normalised] : cases) {
        EXPECT_EQ(PlainNormalised(listing), normalised) << "(the rules themselves)";
        for (std::size_t step : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(1000)}) {
            EXPECT_EQ(Normalised(listing, step), normalised) << "\"" << listing << "\" in pieces of " << step;
        }
    }
}

TEST(LineEndNormaliser, AgreesWithLineReadingOnRandomListings) {
    // Mostly CR LF, so that many pieces pass as they stand, beside the others.
    const char* const pieces[] = {"\r", "\n", "\r\n", "\r\n", "\r\n", "\r\n", "\n\r", "x", "<td>", " ", "0123456789abcdef"};
    std::mt19937 random(77);
    for (int round = 0; round < 3000; ++round) {
        std::string listing;
        const int count = static_cast<int>(random() % 50);
        for (int i = 0; i < count; ++i) listing += pieces[random() % std::size(pieces)];
        const std::size_t step = 1 + random() % 40;
        ASSERT_EQ(Normalised(listing, step), PlainNormalised(listing))
            << "listing \"" << listing << "\" in pieces of " << step;
    }
}

} // namespace
