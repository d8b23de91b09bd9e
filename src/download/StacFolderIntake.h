#pragma once
// "..." for a working folder of either kind: the saved gateway listing, or
// the items of a STAC search ("stac-items.geojson" without a gateway listing).
#include <string>

#include "state/DataCentres.h"

namespace sg::listing {
struct ListingContext;
} // namespace sg::listing

namespace sg::download {
// The entry of the server list that names a STAC folder's source: right after
// the gateway's data centres and "undetermined".
inline constexpr int kStacServerIndex = kUndeterminedIndex + 1;
// The version label of a STAC folder: this, then the items' STAC version.
inline constexpr const char* kStacVersionCaption = "STAC version: ";

enum class ChosenListing { None, Gateway, Stac };

// The folder chooser, then TakeInAnyFolder.
ChosenListing BrowseForAnyWorkFolder(listing::ListingContext& ctx);

// A folder of STAC items goes through IntakeStacFolder; any other through
// the gateway listing's intake (a folder with both files too, and panel 2
// then says so). Failures are shown in a message box; None when nothing was
// taken in.
ChosenListing TakeInAnyFolder(listing::ListingContext& ctx, const std::string& folder);

// The intake of a STAC folder: the folder shown and stored as the working
// folder, the resume index of "lastfile" in the From box, the server list on
// "STAC", the version label on the items' STAC version, the item count in
// panel 2 followed by the reading's notices (items skipped, items without an
// acquisition time). False when the items cannot be read (the message was shown).
bool IntakeStacFolder(listing::ListingContext& ctx, const std::string& folder);

} // namespace sg::download
