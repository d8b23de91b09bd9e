#pragma once
// How often, and after how long, both batches ask again for what did not come:
// the gateway's browser phase and the STAC image fetch read their retry rules
// here, by name. (Their waits and pauses: listing/GatewayPacing.h for the
// gateway, the pace of a STAC run in download/StacBatch.h.)
namespace sg::retry {

// The gateway batch. A page whose load ended on a title the browser phase
// does not know is waited for and loaded again at most this many times for
// one item; the next such page fails the item with its title. The Browse
// Completed page and an unreachable server are waited for without limit.
inline constexpr int kUnexpectedPageRetries = 5;

// The STAC batch. An answer of 429 (too many requests) or 503 (unavailable)
// is asked again after its Retry-After, else after the wait of this table for
// the first, second, ... such answer (its last wait for any later one); the
// item is given up at the kMaxBusyAnswers-th busy answer in a row.
inline constexpr int kBusyBackoffSeconds[] = {5, 10, 20, 40, 60};
inline constexpr int kMaxBusyAnswers = 5;
// A Retry-After further away than this is waited for this long only.
inline constexpr int kMaxRetryAfterSeconds = 3600;

} // namespace sg::retry
