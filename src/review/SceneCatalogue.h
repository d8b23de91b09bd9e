#pragma once
// The rows of a working folder, read from the listing's bytes (ReadListing)
// as "scenegrab-batch --list" reads them: no network, no message boxes, no
// login and no stored settings. The working folder is only read.
// Safe to call from a worker thread (it shares nothing).
#include <string>
#include <utility>

#include "listing/ListingError.h"
#include "review/SceneCatalogueData.h"
#include "state/StepError.h"

namespace sg {
struct HostsConfig;
}

namespace sg::review {

// A gateway listing that does not read to its end: the reading's error (its
// kind, e.g. ListingErrorKind::UnknownGatewayVersion) with the message fit for
// the user.
class ListingUnreadable : public sg::StepError {
public:
    ListingUnreadable(sg::listing::ListingError error, const std::string& message)
        : sg::StepError(message), error_(std::move(error)) {}
    const sg::listing::ListingError& Error() const { return error_; }

private:
    sg::listing::ListingError error_;
};

// Reads the listing of `folder`, then each row's file state and size from the
// folder and the marks of "scenegrab-marks.tsv". Images are not decoded here
// (see MeasureScenes), so this stays quick for thousands of scenes.
// Throws sg::StepError with a message fit for the user when the folder holds
// no listing or a step fails, ListingUnreadable (a StepError too) when the
// listing does not read to its end ("Unknown gateway version" for a listing
// of an unknown gateway version).
// A folder that holds "stac-items.geojson" and no gateway listing is read
// from its STAC items instead (LoadStacCatalogue, with `stacAsset`).
SceneCatalogue LoadSceneCatalogue(const std::string& folder, const sg::HostsConfig& hosts,
                                  const std::string& stacAsset = std::string());

// Decodes every present image of the catalogue that has no facts yet, on up
// to `threads` worker threads (0: one per core), and stores its facts.
// Returns the indexes of the present images that do not decode, in order;
// `refusals`, when given, gets for each of them the reason it was refused from
// its header (beyond the limits of JpegLimits.h), or "" when it just does not decode.
std::vector<int> MeasureScenes(SceneCatalogue& catalogue, unsigned threads = 0,
                               std::vector<std::string>* refusals = nullptr);

} // namespace sg::review
