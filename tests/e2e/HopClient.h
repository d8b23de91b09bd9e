#pragma once
// A client for the demo archive's login round trip: libcurl easy requests,
// redirects followed by hand one hop at a time, HTTP Basic credentials sent
// only to the host they are given for (as a ~/.netrc entry is meant), and the
// cookies every hop sets kept in libcurl's in-memory engine for later hops
// and later requests of the same client.
#include <map>
#include <string>
#include <vector>

namespace sg::test::e2e {

struct Hop {
    std::string url;
    int status = -1;            // -1: no answer
    std::string location;       // CURLINFO_REDIRECT_URL: Location made absolute
    std::vector<std::string> setCookies;  // the Set-Cookie values of the answer
    std::string wwwAuthenticate;
    bool sentAuthorization = false;
};

struct Walk {
    std::vector<Hop> hops;      // in order; the last is the final answer
    int status = -1;            // the final answer's status
    std::string contentType;
    std::string body;
    std::string error;          // libcurl's, when a hop failed
};

class HopClient {
public:
    HopClient();
    ~HopClient();
    HopClient(const HopClient&) = delete;
    HopClient& operator=(const HopClient&) = delete;

    // Credentials for requests to `host` (a name without port).
    void SetLogin(const std::string& host, const std::string& user, const std::string& password);

    // GET `url` and follow 3xx answers up to `maxHops` requests in all.
    Walk Get(const std::string& url, int maxHops = 10);
    // POST `jsonBody` to `url` (no redirects followed).
    Walk PostJson(const std::string& url, const std::string& jsonBody);
    // One request as it is, a Cookie header of its own added when not empty.
    Walk Once(const std::string& url, const std::string& cookie = "");

private:
    Hop Request(const std::string& url, std::string& body, std::string& contentType, std::string& error,
                const std::string* postBody, const std::string& cookie);

    void* curl_ = nullptr;
    std::map<std::string, std::pair<std::string, std::string>> logins_;
};

// The host of an http URL, without port, lower case.
std::string HostOfUrl(const std::string& url);

} // namespace sg::test::e2e
