/*
 * Turns the bytes of a saved listing into values through a fixed chain: the centre from the
 * listing, normalised text, split tags, browse links, then image names. ReadNormalised and
 * ReadSplit serve callers that take the steps one at a time, while ReadListing runs the whole
 * chain. Errors of the link and name steps are stored in the result, and what was collected before
 * them still reaches the rows.
 */
#include "listing/ListingRead.h"

#include <algorithm>
#include <utility>

#include "listing/DataCentreTable.h"
#include "listing/DateCells.h"
#include "listing/LinkCollector.h"
#include "listing/ListingFacts.h"
#include "listing/TagSplitter.h"
#include "state/HostsConfig.h"

namespace sg::listing {
namespace {

// Links and names are paired by index alone: 5 links and 3 names give 5 rows, the last two without
// image or date cell. The strings are moved out, so neither list may be used afterwards.
void FillRows(ListingRead& read, BrowseLinks& links, ImageNameList& names) {
    read.linkCount = links.links.size();
    read.nameCount = names.names.size();
    read.rows.resize(std::max(read.linkCount, read.nameCount));
    for (std::size_t i = 0; i < read.linkCount; ++i) {
        read.rows[i].link = std::move(links.links[i]);
        read.rows[i].linkWithoutLogin = std::move(links.linksWithoutLogin[i]);
    }
    for (std::size_t i = 0; i < read.nameCount; ++i) {
        read.rows[i].image = std::move(names.names[i]);
        read.rows[i].dateCell = std::move(names.dateCells[i]);
    }
}

} // namespace

NormalisedRead ReadNormalised(std::string_view listing) {
    NormalisedRead read;
    read.normalised = NormalisedListing(listing);
    read.versions = GatewayVersions(read.normalised);
    return read;
}

SplitRead ReadSplit(std::string_view normalised, const LinkLogin& login) {
    SplitRead read;
    read.split = SplitIntoTags(normalised);
    read.links = CollectBrowseLinks(read.split, login);
    return read;
}

std::string LinkFileText(const BrowseLinks& links) {
    std::string text;
    for (const std::string& link : links.linksWithoutLogin) {
        text += link;
        text += "\r\n";
    }
    return text;
}

ListingRead ReadListing(std::string_view listing, const HostsConfig& hosts, const ListingLogin& login) {
    ListingRead read;
    // Set before the check so that an empty listing still returns with a valid centre name.
    read.centrePosition = kUndeterminedPosition;
    read.centre = ServerName(kUndeterminedPosition);
    const std::optional<int> position = ListingCentre(listing, hosts);
    if (!position) {
        read.error = ListingError{ListingErrorKind::EmptyListing, "the listing is empty: it has no first line"};
        return read;
    }
    read.centrePosition = *position;
    read.centre = ServerName(*position);
    read.gatewayHost = DetectedGatewayHost(*position, hosts).value_or(std::string());
    read.hostKey = HostKeyFor(read.centre).value_or(std::string());

    // Declared outside the block because the names are read from the split text later, while the
    // normalised copy is freed at the block's end.
    SplitRead split;
    {
        const NormalisedRead normalised = ReadNormalised(listing);
        if (!normalised.versions.empty()) read.gatewayVersion = normalised.versions.back();
        split = ReadSplit(normalised.normalised,
                          LinkLogin{read.gatewayHost, read.hostKey, login.userName, login.userPassword});
    }

    BrowseLinks& links = split.links;
    read.offGateway = links.offGateway;
    ImageNameList names;
    if (links.error) {
        read.error = links.error;
    } else {
        // Runs only when the links had no error, so a link error is never overwritten by one from
        // the names.
        names = CollectImageNameList(split.split, read.gatewayVersion);
        read.error = names.error;
        read.renamedItems = std::move(names.renamed);
    }
    FillRows(read, links, names);
    return read;
}

} // namespace sg::listing
