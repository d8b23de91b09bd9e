#pragma once
// The options every transfer of the fetchers is made with: http and https
// only (redirects too), redirects followed or not, a user's credentials for
// the address's own host only, verified secure connections, the time-outs and
// the size cap of CurlFetcherOptions; and the ~/.netrc login of a request.
#include <string>

#include "net/CurlFetcher.h"

namespace sg::net {

struct TransferBasics {
    bool followRedirects = true;
    long httpAuth = 1;  // CURLAUTH_BASIC: Basic with the first request
    const char* userAgent = "Scenegrab";
};

// Sets them on `curl` (a CURL*). Throws StepError when libcurl cannot be kept
// to http and https.
void ApplyTransferOptions(void* curl, const CurlFetcherOptions& options, const TransferBasics& basics);

// The login of ~/.netrc (or `netrcFile`) for the host of the transfer's own address.
void ApplyNetrc(void* curl, const std::string& netrcFile);

} // namespace sg::net
