/*
 * Checks the encoding of a user name or password for use inside an address, comparing a table of
 * plain texts with their expected encoded forms.
 */
#include "listing/UserInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncodeUserInfo, OnlyUnreservedCharactersStandAsTheyAre) {
    // Encoding works on bytes, with upper-case hex digits. The explicit length 5 keeps the zero
    // byte in the text, which must come out as %00.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"anna", "anna"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"/", "%2F"},
        {"#", "%23"},
        {"?", "%3F"},
        {"@", "%40"},
        {":", "%3A"},
        {"%", "%25"},
        {" ", "%20"},
        {"a/b#1", "a%2Fb%231"},
        {"%41", "%2541"},  // an encoded-looking text is encoded again, never taken as encoded
        {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        {"<>\"[]\\^`{|}", "%3C%3E%22%5B%5D%5C%5E%60%7B%7C%7D"},
        {"p\xC3\xA4ss", "p%C3%A4ss"},  // UTF-8, byte by byte
        {std::string("a\0b\r\n", 5), "a%00b%0D%0A"},
        {"\xFF", "%FF"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(sg::listing::PercentEncodeUserInfo(plain), encoded) << plain;
    }
}

} // namespace
