/*
 * Pure helpers that derive the gateway facts from listing text or a list position and give them
 * back as values. ReadListing runs them over a listing held in memory, while the intake feeds
 * VersionLineScan block by block from a file. Centre detection takes the raw listing, but the
 * version scan expects normalised lines.
 */
#include "listing/ListingFacts.h"

#include "listing/DataCentreTable.h"
#include "listing/LineEndNormaliser.h"
#include "state/HostsConfig.h"
#include "state/LineBlocks.h"
#include "state/TextValues.h"

namespace sg::listing {
namespace {

constexpr std::string_view kVersionLineText = "Created by EOS Data Gateway version";

} // namespace

std::string NormalisedListing(std::string_view listing) {
    std::string normalised;
    LineEndNormaliser normaliser;
    normaliser.Append(listing, normalised);
    normaliser.Finish(normalised);
    return normalised;
}

std::optional<std::string_view> FirstLine(std::string_view listing) {
    if (listing.empty()) return std::nullopt;
    // Without a CR, find gives npos and substr takes the whole text.
    return listing.substr(0, listing.find('\r'));
}

std::optional<int> ListingCentre(std::string_view listing, const HostsConfig& hosts) {
    const std::optional<std::string_view> first = FirstLine(listing);
    if (!first) return std::nullopt;
    return DetectDataCentre(*first, hosts);
}

std::optional<std::string> DetectedGatewayHost(int position, const HostsConfig& hosts) {
    const std::string name = ServerName(position);
    // An empty string still counts as a value, so the intake clears the host with it; nullopt
    // makes it keep the old one.
    if (name == "JPL") return std::string();
    if (position == kUndeterminedPosition) return std::nullopt;
    return hosts.Gateway(name);
}

std::string VersionOfLine(std::string_view line) {
    std::string text(line);
    ReplaceAllIn(text, kVersionLineText, "");
    // Blanks go after the phrase, which contains blanks itself and would no longer match. "
    // version 1.2 <BR>" ends as "1.2" once its phrase is gone.
    ReplaceAllIn(text, " ", "");
    ReplaceAllIn(text, "<BR>", "");
    return text;
}

void VersionLineScan::Feed(std::string_view lines) {
    std::size_t from = 0;
    for (std::size_t hit; (hit = lines.find(kVersionLineText, from)) != std::string_view::npos;) {
        const LineSpan line = LineAround(lines, from, hit);
        versions_.push_back(VersionOfLine(line.In(lines)));
        // Going on at the next line gives one version even when a line holds the phrase twice.
        from = line.next;
    }
}

std::vector<std::string> GatewayVersions(std::string_view normalised) {
    VersionLineScan scan;
    scan.Feed(normalised);
    return scan.Versions();
}

} // namespace sg::listing
