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

// Names every scene from its date cell in "temp.txt" (marker by gateway
// version), keeping each cell's text (tags removed) in DateCells beside
// ImageNames, makes the names distinct (MakeNamesDistinct: RenamedItems tells
// which were renamed), then deletes "temp.txt". An unknown gateway version is
// given back as the error UnknownGatewayVersion (nothing changed but
// NameCount, nothing shown, "temp.txt" kept): its caller tells it and ends
// the program with kUnknownVersionExitCode. Failing steps throw StepError.
std::optional<ListingError> NameImages(ListingContext& ctx);
// Whether NameImages knows where the date cells of `version` stand.
bool KnownGatewayVersion(const std::string& version);
// The step that names the current scene: DateImageName of a date text such
// as "15 Jan 2000, 10:22:33" into the state's lastImageName.
void MakeImageName(DownloadState& state, const std::string& dateText, std::int16_t startPosition);

} // namespace sg::listing
