#pragma once
// The URL fetcher over a libcurl easy handle: http and https only, redirects
// followed (credentials of the address never go to another host), time-outs,
// a cap on the document size. An HTTP error status, a time-out, a refused
// redirect or, for images, a body that does not decode as a whole JPEG is a failed fetch
// (StepError). Messages never carry the user name or password of an address.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "download/AddressWithoutCredentials.h"
#include "download/UrlFetcher.h"

namespace sg {

struct CurlFetcherOptions {
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(30)};
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(60)};
    long maxRedirects = 10;
    std::size_t maxBodyBytes = std::size_t{256} * 1024 * 1024;
};

class CurlFetcher : public UrlFetcher {
public:
    CurlFetcher();
    explicit CurlFetcher(CurlFetcherOptions options);
    ~CurlFetcher() override;
    CurlFetcher(const CurlFetcher&) = delete;
    CurlFetcher& operator=(const CurlFetcher&) = delete;

    std::string FetchText(const std::string& address) override;
    std::string FetchImage(const std::string& address) override;
    // Ends the transfer in progress (it then fails as cancelled); with no
    // transfer in progress nothing happens. May be called from another thread.
    void CancelTransfer() override;

private:
    std::string Fetch(const std::string& address);

    CurlFetcherOptions options_;
    void* handle_ = nullptr;  // CURL*
    std::atomic<bool> transferring_{false};
    std::atomic<bool> cancelled_{false};
};

} // namespace sg
