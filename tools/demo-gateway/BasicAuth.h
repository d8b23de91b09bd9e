#pragma once
// HTTP Basic credentials: the "Basic <base64 of user:password>" header value.
#include <optional>
#include <string>
#include <string_view>

namespace demo {

struct Credentials {
    std::string user;
    std::string password;
};

// The user and password of a "Basic ..." Authorization value; nullopt when the
// value is not Basic or not valid base64 of "user:password".
std::optional<Credentials> ParseBasic(std::string_view authorization);

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace demo
