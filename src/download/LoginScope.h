#pragma once
// The one gateway the stored login may go to: the detected data centre's
// configured gateway host ("host" or "host:port") under its link scheme. The
// batch gives it to both engines before the first item; an engine then uses
// the user information of an address only when the address leads there, and
// sends any other address without it.
#include <string>

namespace sg::download {
struct LoginScope {
    std::string gatewayHost;  // empty: no gateway known, no address keeps its login
    std::string scheme;       // "http://" or "https://"
};

// `address` as an engine may use it under `scope`: unchanged when it carries no
// user information or leads to the scope's gateway (OnGateway), else without
// its user information.
std::string AddressWithinScope(const std::string& address, const LoginScope& scope);

} // namespace sg::download
