#pragma once
// The cookies of a run, in memory only: one libcurl share that every handle of
// the run's fetchers uses (CURLOPT_SHARE, with the in-memory cookie engine of
// CURLOPT_COOKIEFILE ""), so a session cookie that a login set is sent on by
// every later transfer. Nothing is ever written to disk (no CURLOPT_COOKIEJAR).
// Safe to use from several threads.
#include <memory>
#include <mutex>

namespace sg::net {

class CookieShare {
public:
    CookieShare();
    ~CookieShare();
    CookieShare(const CookieShare&) = delete;
    CookieShare& operator=(const CookieShare&) = delete;

    // Puts the handle (a CURL*) on the share and turns its cookie engine on;
    // again after every curl_easy_reset.
    void Attach(void* curl) const;
    // After the handle's transfer: the list of cookie files Attach started is
    // let go (libcurl 7.88 keeps it past a reset otherwise); the cookies stay.
    static void Detach(void* curl);

    // What libcurl's lock callbacks hold while a handle reads or writes the share.
    struct Locks {
        std::mutex cookies;
        std::mutex dns;
    };

private:
    void* share_ = nullptr;  // CURLSH*
    std::unique_ptr<Locks> locks_ = std::make_unique<Locks>();
};

} // namespace sg::net
