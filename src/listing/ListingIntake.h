#pragma once
#include <string>

namespace sg::listing {
struct ListingContext;

inline constexpr const char* kListingFileName = "EOS Data Gateway Listing.htm";

// The "..." button cmdBrowse: the folder chooser, then IntakeFolder. True
// when a folder with a listing was taken in.
bool BrowseForWorkFolder(ListingContext& ctx);
// The intake of a chosen folder (from appending the separator to NormaliseListing).
// Failing steps throw StepError; messages of the intake itself go to the window.
// Returns false when the folder holds no listing (its message was shown).
bool IntakeFolder(ListingContext& ctx, const std::string& chosenFolder);

} // namespace sg::listing
