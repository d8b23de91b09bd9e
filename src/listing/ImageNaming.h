#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "listing/ListingError.h"

namespace sg {
struct DownloadState;
} // namespace sg

namespace sg::listing {
struct ListingContext;

// How the program ends when the listing's gateway version is unknown.
inline constexpr int kUnknownVersionExitCode = 4;

// Names every scene from its date cell in "temp.txt" as CollectImageNames
// does, but gives an unknown gateway version back as the error
// UnknownGatewayVersion (nothing changed but NameCount, nothing shown), for
// its caller to decide. Failing steps throw StepError.
std::optional<ListingError> NameImages(ListingContext& ctx);

// Names every scene from its date cell in "temp.txt" (marker by gateway
// version), keeping each cell's text (tags removed) in DateCells beside
// ImageNames, makes the names distinct (MakeNamesDistinct: RenamedItems tells
// which were renamed), then deletes "temp.txt". An unknown version shows its message and
// ends the program (EndProgram(kUnknownVersionExitCode), then throws RunEnded):
// the contract the batch driver and the list mode rely on; new callers take
// NameImages and decide themselves.
void CollectImageNames(ListingContext& ctx);
// Whether CollectImageNames knows where the date cells of `version` stand.
bool KnownGatewayVersion(const std::string& version);
// DDMMYY_HHMMSS.jpg from a date text such as "15 Jan 2000, 10:22:33".
void MakeImageName(DownloadState& state, const std::string& dateText, std::int16_t startPosition);

} // namespace sg::listing
