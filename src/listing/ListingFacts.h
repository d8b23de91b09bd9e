#pragma once
// The facts the intake takes from the listing's bytes, as values: its form
// with CR LF line ends ("temp0.txt"), the data centre of its first line and
// the gateway version of its version lines. Nothing here reads a file or
// touches the window.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg {
struct HostsConfig;
} // namespace sg

namespace sg::listing {
// The listing with CR LF line ends, as "temp0.txt" holds it (LineEndNormaliser
// over all of it).
std::string NormalisedListing(std::string_view listing);

// The listing's first line as line reading gives it: up to its first CR, a
// lone LF staying in it. nullopt for an empty listing, which has none.
std::optional<std::string_view> FirstLine(std::string_view listing);

// Position in the server list of the data centre detected on the listing's
// first line (DetectDataCentre); nullopt for an empty listing.
std::optional<int> ListingCentre(std::string_view listing, const HostsConfig& hosts);

// What the detection of the centre at `position` makes of the gateway host:
// the centre's configured host, "" for JPL (no host is known for it), and
// nullopt for "undetermined" (the host is left as it was).
std::optional<std::string> DetectedGatewayHost(int position, const HostsConfig& hosts);

// The version text of a version line (one holding "Created by EOS Data
// Gateway version"): that text, every blank and every "<BR>" removed.
std::string VersionOfLine(std::string_view line);

// The versions of the version lines in blocks of whole lines of the
// normalised listing, in order, given block after block (each but the last
// line of a block followed by its CR or CR LF, as line reading in bulk gives them).
class VersionLineScan {
public:
    void Feed(std::string_view lines);
    // One per version line so far; the last decides the gateway version.
    const std::vector<std::string>& Versions() const { return versions_; }

private:
    std::vector<std::string> versions_;
};

// The versions of every version line of the normalised listing, in order.
std::vector<std::string> GatewayVersions(std::string_view normalised);

} // namespace sg::listing
