/*
 * Lets several libcurl handles use one store of cookies and one DNS cache. The constructor sets up
 * the share with its lock callbacks, and Attach then points a handle at it; libcurl calls back
 * around each access to the shared data.
 */
#include "net/CookieShare.h"

#include <curl/curl.h>

#include "state/StepError.h"

namespace sg::net {
namespace {

// Both callbacks choose through here, so a lock and its unlock meet the same mutex; null makes
// them do nothing.
std::mutex* LockOf(curl_lock_data data, void* user) {
    auto* locks = static_cast<CookieShare::Locks*>(user);
    if (data == CURL_LOCK_DATA_COOKIE) return &locks->cookies;
    if (data == CURL_LOCK_DATA_DNS) return &locks->dns;
    return nullptr;
}

extern "C" void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    if (std::mutex* lock = LockOf(data, user)) lock->lock();
}

extern "C" void UnlockShare(CURL*, curl_lock_data data, void* user) {
    if (std::mutex* lock = LockOf(data, user)) lock->unlock();
}

} // namespace

CookieShare::CookieShare() {
    share_ = curl_share_init();
    if (share_ == nullptr) throw StepError("The URL fetcher's cookie store could not be created (libcurl)");
    CURLSH* share = static_cast<CURLSH*>(share_);
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &LockShare);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &UnlockShare);
    // The callbacks get this pointer, so the locks must live as long as the share.
    curl_share_setopt(share, CURLSHOPT_USERDATA, locks_.get());
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

// Handles must have let go of the share before this, as libcurl does not free one in use.
CookieShare::~CookieShare() { curl_share_cleanup(static_cast<CURLSH*>(share_)); }

void CookieShare::Attach(void* curl) const {
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_SHARE, static_cast<CURLSH*>(share_));
    // The in-memory cookie engine: read from no file, written to none.
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_COOKIEFILE, "");
}

void CookieShare::Detach(void* curl) {
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_COOKIEFILE, static_cast<const char*>(nullptr));
}

} // namespace sg::net
