/*
 * Answers the redirect hops of the demo login and remembers who has passed them. SendToLogin
 * carries the wanted target along as state, LoginHost turns accepted credentials or an earlier
 * login cookie into a one-use code, and Callback trades that code for a data session, which Admits
 * then looks up. The codes and both kinds of session sit in sets under one mutex. Nothing here
 * removes a session, so a login lasts as long as its EarthdataLogin object.
 */
#include "EarthdataLogin.h"

#include <httplib.h>

#include <cstdio>
#include <random>

#include "BasicAuth.h"
#include "StacApi.h"

namespace demo {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

std::string Page(const std::string& title, const std::string& text) {
    return "<!DOCTYPE html>\n<html><head><title>" + title + "</title></head>\n<body><h1>" + title + "</h1><p>" +
           text + "</p></body></html>\n";
}

void Redirect(httplib::Response& res, const std::string& location) {
    res.status = 302;
    res.set_header("Location", location);
    res.set_content(Page("Found", "Continue at " + location), kHtml);
}

// A target on the data host to come back to: a path of this host, never
// another site ("//elsewhere/..." or "http://...").
std::string LocalTarget(const std::string& state) {
    // Browsers read "/\" like "//", the start of another host's name, so both second characters
    // fall back to "/". A target such as "/a?b=1" passes unchanged.
    if (state.empty() || state[0] != '/' || (state.size() > 1 && (state[1] == '/' || state[1] == '\\'))) return "/";
    return state;
}

// Without a Domain attribute a client returns the cookie only to the host that set it, which keeps
// the two sessions apart.
std::string SessionCookie(const char* name, const std::string& value) {
    return std::string(name) + "=" + value + "; Path=/; HttpOnly";
}

} // namespace

// Cuts the header at each ';' and drops the blanks before a pair: in "a=1; b=2" the piece " b=2"
// becomes "b=2" before its name is compared. The first match wins. An empty result means either no
// such cookie or one without a value.
std::string CookieValue(const std::string& cookieHeader, const std::string& name) {
    std::size_t at = 0;
    while (at < cookieHeader.size()) {
        std::size_t end = cookieHeader.find(';', at);
        if (end == std::string::npos) end = cookieHeader.size();
        std::string pair = cookieHeader.substr(at, end - at);
        const std::size_t first = pair.find_first_not_of(' ');
        pair = first == std::string::npos ? std::string() : pair.substr(first);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos && pair.compare(0, equals, name) == 0 && equals == name.size()) {
            std::string value = pair.substr(equals + 1);
            while (!value.empty() && value.back() == ' ') value.pop_back();
            return value;
        }
        at = end + 1;
    }
    return {};
}

EarthdataLogin::EarthdataLogin(LoginSettings settings) : settings_(std::move(settings)) {}

std::string EarthdataLogin::NewToken() {
    // Called with mutex_ held.
    static std::mt19937_64 random{std::random_device{}()};
    char text[48];
    // The random part has 16 hex digits and the counter 8 to 16, so the text fits the buffer. The
    // rising counter keeps the tokens of one object apart even if a random number repeats.
    std::snprintf(text, sizeof text, "%016llx%08llx", static_cast<unsigned long long>(random()), ++counter_);
    return text;
}

bool EarthdataLogin::Admits(const httplib::Request& req) const {
    if (!settings_.required) return true;
    const std::string session = CookieValue(req.get_header_value("Cookie"), kDataSessionCookie);
    std::lock_guard<std::mutex> lock(mutex_);
    return !session.empty() && dataSessions_.count(session) > 0;
}

void EarthdataLogin::SendToLogin(const httplib::Request& req, httplib::Response& res, const std::string& dataOrigin,
                                 const std::string& loginOrigin) const {
    // The target is percent-encoded so that its own '&' stays inside state: "/a?x=1&y=2" would
    // otherwise lose y=2 to the outer query. LoginHost encodes it again for the next hop.
    Redirect(res, loginOrigin + kLoginAuthorizePath + "?client_id=" + kLoginClientId +
                      "&response_type=code&redirect_uri=" + PercentEncoded(dataOrigin + kLoginCallbackPath) +
                      "&state=" + PercentEncoded(req.target));
}

void EarthdataLogin::Callback(const httplib::Request& req, httplib::Response& res, const std::string& dataOrigin) {
    const std::string code = req.get_param_value("code");
    std::string session;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // erase returns how many codes it removed, so finding a code and using it up are one step
        // under the lock. A second visit with the same code gets the 400.
        if (code.empty() || codes_.erase(code) == 0) {
            res.status = 400;
            res.set_content(Page("Bad Request", "The login code is missing, unknown or used up."), kHtml);
            return;
        }
        session = NewToken();
        dataSessions_.insert(session);
    }
    Redirect(res, dataOrigin + LocalTarget(req.get_param_value("state")));
    res.set_header("Set-Cookie", SessionCookie(kDataSessionCookie, session));
}

void EarthdataLogin::LoginHost(const httplib::Request& req, httplib::Response& res, const std::string& dataOrigin) {
    if (req.path != kLoginAuthorizePath) {
        res.status = 404;
        res.set_content(Page("Not Found", "The demo's login host answers " + std::string(kLoginAuthorizePath) + " only."),
                        kHtml);
        return;
    }
    // The redirect at the end is built from dataOrigin, not from the redirect_uri parameter, which
    // only has to match it exactly.
    if (req.get_param_value("client_id") != kLoginClientId || req.get_param_value("response_type") != "code" ||
        req.get_param_value("redirect_uri") != dataOrigin + kLoginCallbackPath) {
        res.status = 400;
        res.set_content(Page("Bad Request", "Unknown client, response type or redirect_uri."), kHtml);
        return;
    }
    const bool hasAuthorization = req.has_header("Authorization");
    const auto credentials = ParseBasic(req.get_header_value("Authorization"));
    const bool rightCredentials =
        credentials && credentials->user == settings_.user && credentials->password == settings_.password;
    const std::string earlier = CookieValue(req.get_header_value("Cookie"), kLoginSessionCookie);
    std::string code, loginSession;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool knownSession = !earlier.empty() && loginSessions_.count(earlier) > 0;
        // Credentials given are checked even with a session: wrong ones are refused.
        if (hasAuthorization ? !rightCredentials : !knownSession) {
            res.status = 401;
            res.set_header("WWW-Authenticate", std::string("Basic realm=\"") + kLoginRealm + "\"");
            res.set_content(Page("Earthdata Login", "Sign in to reach the demo archive."), kHtml);
            return;
        }
        code = NewToken();
        codes_.insert(code);
        // A known session keeps its cookie. Otherwise the login was by credentials, and a new
        // session is made; loginSession left empty is what later leaves out Set-Cookie.
        if (!knownSession) {
            loginSession = NewToken();
            loginSessions_.insert(loginSession);
        }
    }
    Redirect(res, dataOrigin + kLoginCallbackPath + "?code=" + code +
                      "&state=" + PercentEncoded(req.get_param_value("state")));
    if (!loginSession.empty()) res.set_header("Set-Cookie", SessionCookie(kLoginSessionCookie, loginSession));
}

} // namespace demo
