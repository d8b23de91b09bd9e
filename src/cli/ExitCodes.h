#pragma once
// Exit codes of scenegrab-batch.
#include "listing/ImageNaming.h"

namespace sg::cli {

inline constexpr int kExitDone = 0;          // every image of the range is present
inline constexpr int kExitFailed = 1;        // no listing, a failed step, interrupted
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSignIn = 3;        // the gateway asked for sign-in
inline constexpr int kExitUnknownVersion = listing::kUnknownVersionExitCode;  // the listing's gateway version
inline constexpr int kExitImagesMissing = 5;  // through the range, but images of it are missing

} // namespace sg::cli
