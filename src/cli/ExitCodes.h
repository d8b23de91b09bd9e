#pragma once
// Exit codes of scenegrab-batch.

namespace sg::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;        // no listing, a failed step, interrupted
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSignIn = 3;        // the gateway asked for sign-in
inline constexpr int kExitUnknownVersion = 4;

} // namespace sg::cli
