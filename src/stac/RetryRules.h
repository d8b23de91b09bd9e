#pragma once
// When a browse image is asked for again after an answer of 429 (too many
// requests) or 503 (unavailable): after the answer's Retry-After, else after
// 5, 10, 20, 40 and 60 seconds; after the fifth such answer for one item it is
// given up.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sg::stac {

inline constexpr int kMaxBusyAnswers = 5;
// A Retry-After further away than this is waited for this long only.
inline constexpr int kMaxRetryAfterSeconds = 3600;

// True for the statuses that are asked again.
bool IsBusyStatus(long status);

// The seconds a Retry-After header value asks for: delta-seconds ("120") or
// an HTTP date (IMF-fixdate, RFC 850 or asctime form), counted from `now`
// (seconds since 1970, UTC); a date in the past gives 0. nullopt when the
// value reads as neither. At most kMaxRetryAfterSeconds.
std::optional<int> RetryAfterSeconds(std::string_view value, std::int64_t now);

// The wait after the `answer`-th busy answer (from 1) that gave no usable
// Retry-After: 5, 10, 20, 40, then 60.
int BackoffSeconds(int answer);

} // namespace sg::stac
