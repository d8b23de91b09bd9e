/*
 * Checks the rules for asking a busy server again: how a Retry-After value becomes a wait in
 * seconds, how the back-off grows, and which HTTP statuses count as busy. The current time is
 * passed in as a number, so the date cases give the same result on any day.
 */
#include <gtest/gtest.h>

#include "stac/RetryRules.h"

namespace {

using sg::stac::RetryAfterSeconds;

TEST(RetryRules, RetryAfterAsSecondsOrAsAnHttpDate) {
    // 1994-11-06T08:49:37Z
    const std::int64_t at = 784111777;
    struct Case {
        const char* value;
        std::int64_t now;
        // No value means the header could not be read, which differs from 0, ask again at once.
        // Dates come in the three forms HTTP allows and count from now: at - 30 gives 30. Waits
        // too long, even a number beyond the range of int, are cut to kMaxRetryAfterSeconds.
        std::optional<int> seconds;
    } cases[] = {
        {"120", 0, 120},
        {" 7 \r\n", 0, 7},
        {"0", 0, 0},
        {"99999999999", 0, sg::stac::kMaxRetryAfterSeconds},
        {"Sun, 06 Nov 1994 08:49:37 GMT", at - 30, 30},
        {"Sunday, 06-Nov-94 08:49:37 GMT", at - 45, 45},
        {"Sun Nov  6 08:49:37 1994", at - 2, 2},
        {"Sun, 06 Nov 1994 08:49:37 GMT", at + 100, 0},      // in the past: at once
        {"Mon, 07 Nov 1994 08:49:37 GMT", at, sg::stac::kMaxRetryAfterSeconds},  // a day away
        {"", 0, std::nullopt},
        {"soon", 0, std::nullopt},
        {"-5", 0, std::nullopt},
        {"1.5", 0, std::nullopt},
        {"Sun, 06 Foo 1994 08:49:37 GMT", at, std::nullopt},
        {"Sun, 06 Nov 1994 25:49:37 GMT", at, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RetryAfterSeconds(c.value, c.now), c.seconds) << '"' << c.value << '"';
}

TEST(RetryRules, BackoffAndTheStatusesAskedAgain) {
    // Doubles from 5 seconds; the fifth wait would be 80 and is held at 60. Answers count from 1.
    const int expected[] = {5, 10, 20, 40, 60, 60};
    for (int answer = 1; answer <= 6; ++answer) EXPECT_EQ(sg::stac::BackoffSeconds(answer), expected[answer - 1]);
    for (long status : {429L, 503L}) EXPECT_TRUE(sg::stac::IsBusyStatus(status));
    // 500 and 502 are server errors too, but do not count as busy.
    for (long status : {200L, 403L, 404L, 500L, 502L}) EXPECT_FALSE(sg::stac::IsBusyStatus(status));
}

} // namespace
