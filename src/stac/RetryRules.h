#pragma once
// When a browse image is asked for again after an answer of 429 (too many
// requests) or 503 (unavailable): the reading of the answer; the numbers are
// those of state/RetryPolicy.h.
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/RetryPolicy.h"

namespace sg::stac {

using retry::kMaxBusyAnswers;
using retry::kMaxRetryAfterSeconds;

// True for the statuses that are asked again.
bool IsBusyStatus(long status);

// The seconds a Retry-After header value asks for: delta-seconds ("120") or
// an HTTP date (IMF-fixdate, RFC 850 or asctime form), counted from `now`
// (seconds since 1970, UTC); a date in the past gives 0. nullopt when the
// value reads as neither. At most kMaxRetryAfterSeconds.
std::optional<int> RetryAfterSeconds(std::string_view value, std::int64_t now);

// The wait after the `answer`-th busy answer (from 1) that gave no usable
// Retry-After: retry::kBusyBackoffSeconds.
int BackoffSeconds(int answer);

} // namespace sg::stac
