#pragma once
#include <string>

namespace sg {

// The address with any user name and password removed, for messages and reports.
std::string AddressWithoutCredentials(const std::string& address);

// A text such as a failure message with the user name and password of every
// address in it removed, and any other occurrence of `password` masked.
std::string TextWithoutCredentials(const std::string& text, const std::string& password);

} // namespace sg
