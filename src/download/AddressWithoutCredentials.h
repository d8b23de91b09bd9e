#pragma once
#include <string>

namespace sg::download {
// The address with any user name and password removed, for messages and reports.
std::string AddressWithoutCredentials(const std::string& address);

// A text such as a failure message with the user information of every address
// in it removed, and every "user:password@" of the stored login (as typed or
// percent-encoded, as it stands in a link) removed. Nothing else changes: the
// password's digits inside a scene's name or a number stay as they are.
std::string TextWithoutCredentials(const std::string& text, const std::string& user, const std::string& password);

} // namespace sg::download
