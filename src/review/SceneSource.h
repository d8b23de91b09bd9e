#pragma once
// Which listing a working folder holds: the saved gateway listing, or the
// items of a STAC search ("stac-items.geojson"). Both give the same scene
// rows; a folder with both is read through its gateway listing.
#include <string>

#include "review/SceneCatalogueData.h"

namespace sg::review {

enum class FolderListing {
    None,     // neither file
    Gateway,  // "EOS Data Gateway Listing.htm" only
    Stac,     // "stac-items.geojson" only
    Both,     // both: the gateway listing is used
};

FolderListing DetectFolderListing(const std::string& folder);

// The notice for a folder that holds both files.
std::string BothListingsNotice(const std::string& folder);

// The scenes of a folder's "stac-items.geojson": one row per item in file
// order (an item that cannot be read skipped, and told in `notices`), the
// browse asset chosen as ReadItems chooses it (`assetKey`: that
// asset instead), with the rows' file states and the marks of the folder.
// dataCentre is "STAC", gatewayVersion the items' stac_version. Throws
// sg::StepError when the file cannot be read or is not an ItemCollection.
SceneCatalogue LoadStacCatalogue(const std::string& folder, const std::string& assetKey = std::string());

} // namespace sg::review
