/*
 * Keeps the login in an address only if the address, judged by its stripped form, leads to the
 * scope's gateway.
 */
#include "download/LoginScope.h"

#include "download/AddressWithoutCredentials.h"
#include "listing/GatewayLink.h"

namespace sg::download {
std::string AddressWithinScope(const std::string& address, const LoginScope& scope) {
    std::string plain = AddressWithoutCredentials(address);
    if (plain == address) return address;
    return listing::OnGateway(plain, scope.gatewayHost, scope.scheme) ? address : plain;
}

} // namespace sg::download
