#include "net/TransferOptions.h"

#include <curl/curl.h>

#include "state/StepError.h"

namespace sg::net {

void ApplyTransferOptions(void* handle, const CurlFetcherOptions& options, const TransferBasics& basics) {
    CURL* curl = static_cast<CURL*>(handle);
    // Never anything but http and https, also not after a redirect.
    if (curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        throw StepError("The URL fetcher cannot be limited to http and https (libcurl too old)");
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, basics.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    // The user name and password of the address go to its own host only.
    curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, basics.httpAuth);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caBundle.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.requestTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, basics.userAgent);
}

void ApplyNetrc(void* handle, const std::string& netrcFile) {
    CURL* curl = static_cast<CURL*>(handle);
    // libcurl looks up the host of this request's own address.
    curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    if (!netrcFile.empty()) curl_easy_setopt(curl, CURLOPT_NETRC_FILE, netrcFile.c_str());
}

} // namespace sg::net
