#pragma once
// A login in the manner of NASA's Earthdata Login (URS), for the demo's
// CMR-STAC-shaped archive. Two host names of the one listener take part:
//
//   data.localhost  the archive's file host. A request without a valid
//                   session cookie is sent (302) to the login host's
//                   /oauth/authorize, with redirect_uri naming this host's
//                   /urs_callback and state the target first asked for.
//                   /urs_callback?code=...&state=... takes a code the login
//                   host issued (once), sets the session cookie and sends the
//                   client (302) back to the state's target.
//   urs.localhost   the login host. /oauth/authorize asks for HTTP Basic
//                   credentials (401 with a Basic challenge without or with
//                   wrong ones); with the right ones, or with its own session
//                   cookie from an earlier login, it issues a code and sends
//                   the client (302) to the redirect_uri with code and state.
//
// So a client that follows the hops keeps each host's own: the Basic
// credentials belong to urs.localhost alone, the session cookie to
// data.localhost alone.
#include <mutex>
#include <set>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace demo {

inline constexpr const char* kDataHost = "data.localhost";
inline constexpr const char* kLoginHost = "urs.localhost";
inline constexpr const char* kLoginCallbackPath = "/urs_callback";
inline constexpr const char* kLoginAuthorizePath = "/oauth/authorize";
// The client id the data host presents to the login host.
inline constexpr const char* kLoginClientId = "demo-archive";
// The cookies: the data host's session, and the login host's own.
inline constexpr const char* kDataSessionCookie = "demo-archive-session";
inline constexpr const char* kLoginSessionCookie = "urs-demo-session";
inline constexpr const char* kLoginRealm = "Please enter your Earthdata Login credentials";

struct LoginSettings {
    bool required = false;  // false: the data host serves without a login
    std::string user = "demo";
    std::string password = "demo";
};

// The value of cookie `name` in a Cookie header ("a=1; b=2"); empty when absent.
std::string CookieValue(const std::string& cookieHeader, const std::string& name);

class EarthdataLogin {
public:
    explicit EarthdataLogin(LoginSettings settings);

    bool Required() const { return settings_.required; }

    // True when a request to the data host may have its file: no login is
    // required, or it carries a session cookie this host set.
    bool Admits(const httplib::Request& req) const;
    // The answer to a data-host request that is not admitted: off to the login.
    // The origins are "http://data.localhost:PORT" and "http://urs.localhost:PORT".
    void SendToLogin(const httplib::Request& req, httplib::Response& res, const std::string& dataOrigin,
                     const std::string& loginOrigin) const;
    // The data host's /urs_callback.
    void Callback(const httplib::Request& req, httplib::Response& res, const std::string& dataOrigin);
    // Every request to the login host.
    void LoginHost(const httplib::Request& req, httplib::Response& res, const std::string& dataOrigin);

private:
    std::string NewToken();

    LoginSettings settings_;
    mutable std::mutex mutex_;
    std::set<std::string> codes_;         // issued by the login host, not yet taken
    std::set<std::string> dataSessions_;  // the data host's session cookies
    std::set<std::string> loginSessions_; // the login host's own
    unsigned long long counter_ = 0;
};

} // namespace demo
