#pragma once
// A user name or password as it may stand in the user information of a link
// (RFC 3986): every byte but the unreserved characters (letters, digits, "-",
// ".", "_", "~") percent-encoded, so that "/", "#", "?", "@", ":", "%" or a
// space can neither end the user information nor change the host.
#include <string>
#include <string_view>

namespace sg::listing {
std::string PercentEncodeUserInfo(std::string_view text);

} // namespace sg::listing
