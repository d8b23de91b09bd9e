#pragma once
// A look at a folder's saved gateway listing before it is taken in: whether
// it holds any scene at all, read from its bytes as "--list" reads them (no
// files written, no settings, no messages).
#include <optional>
#include <string>

namespace sg {
struct HostsConfig;
} // namespace sg

namespace sg::ui {

struct ListingCheck {
    // What is wrong with the listing, fit for a message box; none when it
    // can be taken in (or there is no listing: the intake tells that itself,
    // as it tells a gateway version it does not know).
    std::optional<std::string> fault;
    // The scenes of the listing.
    int scenes = 0;
};

// `folder` ends with the path separator.
ListingCheck CheckListing(const std::string& folder, const sg::HostsConfig& hosts);

} // namespace sg::ui
