#include "listing/UserInfo.h"

#include <curl/curl.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace sg::listing {
std::string PercentEncodeUserInfo(std::string_view text) {
    if (text.empty()) return {};  // a length of 0 would make libcurl take strlen of the text
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("user information too long to encode");
    // libcurl leaves exactly the unreserved characters as they are; it needs no handle for this.
    const std::unique_ptr<char, decltype(&curl_free)> encoded(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    if (!encoded) throw std::bad_alloc();
    return encoded.get();
}

} // namespace sg::listing
