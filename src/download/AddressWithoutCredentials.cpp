/*
 * Cuts user information out of one address, or out of the addresses inside a longer text, by
 * dropping what lies between "://" and the last '@' ahead of the path, query or fragment.
 */
#include "download/AddressWithoutCredentials.h"

#include <algorithm>

#include "listing/UserInfo.h"
#include "state/TextValues.h"

namespace sg::download {
std::string AddressWithoutCredentials(const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = address.find_first_of("/?#", start);
    const std::size_t stop = end == std::string::npos ? address.size() : end;
    const std::size_t at = address.rfind('@', stop == 0 ? 0 : stop - 1);
    if (at == std::string::npos || at < start || at >= stop) return address;
    return address.substr(0, start) + address.substr(at + 1);
}

std::string TextWithoutCredentials(const std::string& text, const std::string& user, const std::string& password) {
    std::string result;
    std::size_t done = 0;
    for (std::size_t scheme = text.find("://"); scheme != std::string::npos; scheme = text.find("://", scheme + 3)) {
        const std::size_t start = scheme + 3;
        const std::size_t stop = std::min(text.find_first_of("/?#\"' \t\r\n<>", start), text.size());
        const std::size_t at = text.rfind('@', stop == 0 ? 0 : stop - 1);
        // `done` stays where it was, so a later append copies this stretch unchanged.
        if (at == std::string::npos || at < start || at >= stop) continue;
        result.append(text, done, start - done);
        done = at + 1;
    }
    result.append(text, done, std::string::npos);
    // The login's own "user:password@" where no scheme stands before it.
    if (user.empty() && password.empty()) return result;
    // With just one of the two set, the colon and '@' still belong to the pattern, as in "user:@".
    for (const std::string& login : {user + ":" + password + "@",
                                     listing::PercentEncodeUserInfo(user) + ":" + listing::PercentEncodeUserInfo(password) + "@"}) {
        ReplaceAllIn(result, login, "");
    }
    return result;
}

} // namespace sg::download
