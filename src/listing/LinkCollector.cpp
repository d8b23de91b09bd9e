#include "listing/LinkCollector.h"

#include <utility>

#include "listing/DataCentreTable.h"
#include "listing/GatewayLink.h"
#include "listing/LinkCleanup.h"
#include "listing/UserInfo.h"
#include "state/LineBlocks.h"

namespace sg::listing {
namespace {

// A link line passes the contains test "*VIEWBROWSE*".
constexpr std::string_view kLinkLineText = "VIEWBROWSE";

} // namespace

LinkCollector::LinkCollector(const LinkLogin& login)
    : gatewayHost_(login.gatewayHost), scheme_(LinkScheme(login.hostKey)) {
    // Percent-encoded, so that no character of either can end the user
    // information early or move the link to another host.
    if (!login.userName.empty() && !login.userPassword.empty()) {
        userInfo_ = PercentEncodeUserInfo(login.userName) + ":" + PercentEncodeUserInfo(login.userPassword);
    }
}

bool LinkCollector::Feed(std::string_view lines) {
    if (result_.error) return false;
    const bool withLogin = !userInfo_.empty();
    std::size_t from = 0;
    for (std::size_t hit; (hit = lines.find(kLinkLineText, from)) != std::string_view::npos;) {
        const LineSpan span = LineAround(lines, from, hit);
        from = span.next;
        if (result_.links.size() >= static_cast<std::size_t>(kMaxListingItems)) {
            result_.error = ListingError{ListingErrorKind::TooManyLinks, "the listing holds more than 32767 browse links"};
            return false;
        }
        line_.assign(span.In(lines));
        StripAnchor(line_);
        FinishLink(line_);
        // The login goes only into links to the gateway itself; any other
        // link is used as it stands.
        const bool signedLink = withLogin && OnGateway(line_, gatewayHost_, scheme_);
        if (withLogin && !signedLink) ++result_.offGateway;
        result_.links.push_back(signedLink ? WithUserInfo(line_, userInfo_) : line_);
        result_.linksWithoutLogin.push_back(line_);
    }
    return true;
}

BrowseLinks CollectBrowseLinks(std::string_view split, const LinkLogin& login) {
    LinkCollector collector(login);
    collector.Feed(split);
    return collector.Take();
}

} // namespace sg::listing
