#pragma once
// Why a listing cannot be read to its end, as a value: the readers of the
// listing's bytes give it back instead of throwing, and whoever reads the
// listing decides how to tell it (a message box, a console line, a catalogue
// error).
#include <string>

namespace sg::listing {
enum class ListingErrorKind {
    EmptyListing,           // no bytes at all: there is no first line to detect a data centre on
    UnknownGatewayVersion,  // no known place of the date cells for the listing's gateway version
    TooManyLinks,           // more than 32767 browse links (the counts are 16-bit)
    TooManyNames,           // more than 32767 image names
    EndsAfterMarker,        // the split listing ends between a date-cell marker and its date cell
};

struct ListingError {
    ListingErrorKind kind;
    std::string text;  // what failed, fit for the user: "the listing holds more than 32767 browse links"
};

// The text of UnknownGatewayVersion, as the user is told it.
inline constexpr const char* kUnknownVersionMessage = "Unknown gateway version";

// The counts of links and names are 16-bit.
inline constexpr int kMaxListingItems = 32767;

} // namespace sg::listing
