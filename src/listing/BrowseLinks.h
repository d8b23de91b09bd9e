#pragma once
#include "listing/RangeBound.h"

namespace sg::listing {
struct ListingContext;

// Splits "temp0.txt" into "temp.txt", extracts the browse-product links into
// BrowseUrls and "dest.txt" (without credentials), then sets the From/To range
// from `range` (an empty To, or one past the last item, is the last item and
// shown so; a From of value 0 is 1 and shown so), the range caption and the
// progress bounds. The stored login goes,
// percent-encoded, only into the links that lead to the data centre's own
// gateway (GatewayHost, see OnGateway); when others do not, panel 2 tells how
// many once, before the count.
void CreateArray(ListingContext& ctx, const RangeBounds& range);

} // namespace sg::listing
