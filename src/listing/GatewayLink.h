#pragma once
// Whether a browse link leads to the detected data centre's own gateway, the
// one host its stored login may go to, and the link with the login put in.
#include <optional>
#include <string>
#include <string_view>

namespace sg::listing {
// A link's scheme, host and port as every engine reads them.
struct LinkAuthority {
    std::string scheme;  // "http" or "https", in lower case
    std::string host;    // in lower case
    int port = 0;        // as written, or the scheme's default (80, 443)
};

// The authority of `link` when it is plain: "http://" or "https://" (in any
// case), a host of letters, digits, "." and "-", an optional ":" and port, then
// the end of the link or "/", "?" or "#". nullopt for anything else: user
// information already there, a byte below 0x21 or above 0x7E or a backslash
// anywhere in the link (engines read such links differently), an empty host,
// a port beyond 65535.
std::optional<LinkAuthority> PlainAuthority(std::string_view link);

// True when `link` is plain and names the host and port of `gatewayHost`
// ("host" or "host:port", as configured) under the scheme `scheme` ("http://"
// or "https://", the data centre's link scheme): the host compared without
// regard to case, the port as configured or the scheme's default.
bool OnGateway(std::string_view link, std::string_view gatewayHost, std::string_view scheme);

// `link` with `userInfo` ("user:password", percent-encoded) and "@" put in
// right after its "://".
std::string WithUserInfo(std::string_view link, std::string_view userInfo);

} // namespace sg::listing
