#pragma once

namespace sg {
struct ListingContext;

// Splits "temp0.txt" into "temp.txt", extracts the browse-product links into
// BrowseUrls (credentials inserted, percent-encoded) and "dest.txt" (without), then sets the
// From/To range, the range caption and the progress bounds.
void CreateArray(ListingContext& ctx);

} // namespace sg
