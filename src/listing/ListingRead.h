#pragma once
// A whole saved listing read from its bytes into one value: the data centre,
// the gateway version and one row per scene (its links, date cell and image
// name), with the steps' errors as values. The one pipeline of the listing:
// ReadListing runs its steps at once, without files, settings or a window
// (what the Scenes catalogue and the reading modes use, beside the scene
// source of a STAC search); the intake, CreateArray and NameImages run
// the same steps one at a time and write their working files from the values.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/LinkCollector.h"
#include "listing/ListingError.h"

namespace sg {
struct HostsConfig;
} // namespace sg

namespace sg::listing {
// The stored login of the detected data centre; none by default.
struct ListingLogin {
    std::string userName;
    std::string userPassword;
};

struct ListingRow {
    std::string link;              // the browse link, with the login where it may go
    std::string linkWithoutLogin;  // as "dest.txt" holds it
    std::string dateCell;          // the date cell's text the name was made from
    std::string image;             // the image file name, made distinct
};

struct ListingRead {
    int centrePosition = 0;        // in the server list; "undetermined" when no centre is detected
    std::string centre;            // the name the server list shows
    std::string gatewayHost;       // the centre's gateway host; "" for JPL and "undetermined"
    std::string hostKey;           // "" for a centre without one
    std::string gatewayVersion;    // of the last version line; "" without one
    // One row per scene: as many as the more of links and names (the two are
    // collected apart); a row past the end of either has that part empty.
    std::vector<ListingRow> rows;
    std::size_t linkCount = 0;
    std::size_t nameCount = 0;
    std::vector<int> renamedItems;  // indexes (from 1) whose name had "-N" added
    int offGateway = 0;             // links left without the login although one was given
    // Where the reading stopped (EmptyListing, TooManyLinks, UnknownGatewayVersion,
    // TooManyNames, EndsAfterMarker); what was read before stays.
    std::optional<ListingError> error;
};

// The intake's step: the listing as "temp0.txt" holds it, and the versions of
// its version lines in order (the last decides the gateway version).
struct NormalisedRead {
    std::string normalised;
    std::vector<std::string> versions;
};
NormalisedRead ReadNormalised(std::string_view listing);

// CreateArray's step: the split listing as "temp.txt" holds it and its links.
struct SplitRead {
    std::string split;
    BrowseLinks links;
};
SplitRead ReadSplit(std::string_view normalised, const LinkLogin& login);

// "dest.txt" of the links: each without the login, followed by CR LF.
std::string LinkFileText(const BrowseLinks& links);

// Reads the listing `listing` as the intake, CreateArray and NameImages
// do, with `login` as the stored login of the detected centre.
ListingRead ReadListing(std::string_view listing, const HostsConfig& hosts, const ListingLogin& login = {});

} // namespace sg::listing
