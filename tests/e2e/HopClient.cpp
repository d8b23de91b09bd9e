/*
 * Sends HTTP requests over one reused libcurl handle and records what each answer said. Get,
 * PostJson and Once all go through Request, which fills one Hop and writes body, content type and
 * error straight into the caller's Walk. libcurl hands over the answer through the two Collect
 * callbacks while the transfer runs. The handle keeps its cookies and options between calls, so
 * Request sets or clears whatever varies from one request to the next.
 */
#include "HopClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace sg::test::e2e {

namespace {

// libcurl may deliver a body in several pieces, so each is appended. Returning any other count
// than the one received makes libcurl abort the transfer.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

struct HeaderSink {
    Hop* hop;
};

// Header lines arrive with their line ending, which is removed here along with outer spaces; a
// value of spaces alone becomes empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Called once per header line, with data that is not null-terminated, hence the explicit length. A
// status line such as "HTTP/1.1 200 OK" has no colon and is passed over. Splitting at the first
// colon keeps later ones in the value: "Set-Cookie: a=b:c" gives "a=b:c".
std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* out) {
    const std::string line(data, size * count);
    Hop& hop = *static_cast<HeaderSink*>(out)->hop;
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string value = Trimmed(line.substr(colon + 1));
        if (name == "set-cookie") hop.setCookies.push_back(value);
        if (name == "www-authenticate") hop.wwwAuthenticate = value;
    }
    return size * count;
}

} // namespace

std::string HostOfUrl(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    const auto end = url.find_first_of(":/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

HopClient::HopClient() : curl_(curl_easy_init()) {
    CURL* curl = static_cast<CURL*>(curl_);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // the in-memory cookie engine, nothing written
    // Get follows redirects itself so that it can record every hop, and libcurl reports the next
    // address only when it does not follow it.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

HopClient::~HopClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

// Request looks the host up in the form HostOfUrl returns, so it must be given in lower case. A
// second call for the same host replaces the first login.
void HopClient::SetLogin(const std::string& host, const std::string& user, const std::string& password) {
    logins_[host] = {user, password};
}

Hop HopClient::Request(const std::string& url, std::string& body, std::string& contentType, std::string& error,
                       const std::string* postBody, const std::string& cookie) {
    CURL* curl = static_cast<CURL*>(curl_);
    Hop hop;
    hop.url = url;
    HeaderSink sink{&hop};
    body.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
    const auto login = logins_.find(HostOfUrl(url));
    if (login != logins_.end()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, login->second.first.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, login->second.second.c_str());
        hop.sentAuthorization = true;
    } else {
        // The handle remembers the last credentials; without clearing them, a redirect would carry
        // one host's login to the next.
        curl_easy_setopt(curl, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(curl, CURLOPT_PASSWORD, nullptr);
    }
    curl_slist* headers = nullptr;
    if (postBody) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        // libcurl does not copy the body, so the caller's string must outlive the transfer.
        // Setting it also turns the request into a POST, which the other branch undoes with
        // HTTPGET.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // A Cookie header of its own goes beside the engine's cookies.
    curl_easy_setopt(curl, CURLOPT_COOKIE, cookie.empty() ? nullptr : cookie.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(curl);
    // The handle must let go of the list before it is freed, or the next request would use freed
    // memory.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    // The hop keeps status -1 and no location, which also ends the loop in Get.
    if (code != CURLE_OK) {
        error = curl_easy_strerror(code);
        return hop;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    hop.status = static_cast<int>(status);
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    // The string belongs to libcurl, so it is copied; it is null when the answer is no redirect.
    if (location) hop.location = location;
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    contentType = type ? type : "";
    return hop;
}

// A 302 with a location leads to another request; a 200, a failure or a 3xx without a location
// ends the walk. When maxHops runs out first, the status stays that of the last redirect. Request
// clears the body each time, so only the last hop's remains.
Walk HopClient::Get(const std::string& url, int maxHops) {
    Walk walk;
    std::string next = url;
    for (int i = 0; i < maxHops && !next.empty(); ++i) {
        walk.hops.push_back(Request(next, walk.body, walk.contentType, walk.error, nullptr, ""));
        const Hop& hop = walk.hops.back();
        walk.status = hop.status;
        next = hop.status >= 300 && hop.status < 400 ? hop.location : std::string();
    }
    return walk;
}

Walk HopClient::PostJson(const std::string& url, const std::string& jsonBody) {
    Walk walk;
    walk.hops.push_back(Request(url, walk.body, walk.contentType, walk.error, &jsonBody, ""));
    walk.status = walk.hops.back().status;
    return walk;
}

// The cookie holds for this request alone, since Request sets or clears that option on every call.
// A redirect comes back as the answer itself.
Walk HopClient::Once(const std::string& url, const std::string& cookie) {
    Walk walk;
    walk.hops.push_back(Request(url, walk.body, walk.contentType, walk.error, nullptr, cookie));
    walk.status = walk.hops.back().status;
    return walk;
}

} // namespace sg::test::e2e
