#pragma once
// The browse-product links of the split listing ("temp.txt"), as values: each
// line holding "VIEWBROWSE" cleaned into a link, once as "dest.txt" holds it
// and once with the stored login put in where it may go. Nothing here reads a
// file or touches the window.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/ListingError.h"

namespace sg::listing {
// The login and where it may go.
struct LinkLogin {
    std::string gatewayHost;   // the data centre's gateway, host or host:port ("" for none)
    std::string hostKey;       // the centre's host key; "ims" makes the scheme https://
    std::string userName;      // the login goes in only when both are stored
    std::string userPassword;
};

struct BrowseLinks {
    std::vector<std::string> links;             // in listing order; with the login where it may go
    std::vector<std::string> linksWithoutLogin; // the same links as "dest.txt" holds them
    // Links left without the login although one is stored: they do not lead
    // to the data centre's own gateway (OnGateway).
    int offGateway = 0;
    std::optional<ListingError> error;          // TooManyLinks; the first 32767 links stay
};

// Collects the links of the split listing given block after block, each a
// block of whole lines as line reading in bulk gives them.
class LinkCollector {
public:
    explicit LinkCollector(const LinkLogin& login);
    // False once the listing holds more links than a 16-bit count (the error
    // is set then, and nothing more is taken).
    bool Feed(std::string_view lines);
    const BrowseLinks& Links() const { return result_; }
    BrowseLinks Take() { return std::move(result_); }

private:
    std::string gatewayHost_;
    std::string scheme_;
    std::string userInfo_;  // percent-encoded "user:password"; "" when no login goes in
    BrowseLinks result_;
    std::string line_;
};

// The links of the whole split listing.
BrowseLinks CollectBrowseLinks(std::string_view split, const LinkLogin& login);

} // namespace sg::listing
