#pragma once
// The parallel fetcher over libcurl's multi interface: one easy handle per
// transfer, connections kept and reused between transfers (at most
// `connections` at once, to all hosts), http and https only, redirects
// followed hop by hop for a request with useNetrc (each hop with the ~/.netrc
// login of its own host, at most CurlFetcherOptions::maxRedirects), the
// cookies of the run in memory. Not for use from several threads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "download/UrlFetcher.h"
#include "net/CookieShare.h"
#include "net/CurlFetcher.h"

namespace sg::net {

class CurlTransfers : public download::ParallelFetcher {
public:
    CurlTransfers(CurlFetcherOptions options, std::shared_ptr<CookieShare> cookies, int connections);
    ~CurlTransfers() override;
    CurlTransfers(const CurlTransfers&) = delete;
    CurlTransfers& operator=(const CurlTransfers&) = delete;

    int Start(const download::HttpRequest& request) override;
    std::vector<download::TransferEnd> Run(int milliseconds) override;
    void CancelAll() override;

    struct Transfer;

private:
    void Begin(Transfer& transfer);
    void Collect(std::vector<download::TransferEnd>& ends);

    CurlFetcherOptions options_;
    std::shared_ptr<CookieShare> cookies_;
    void* multi_ = nullptr;  // CURLM*
    std::map<void*, std::unique_ptr<Transfer>> running_;  // by CURL*
    std::vector<void*> idle_;  // easy handles to use again
    int nextTicket_ = 1;
};

} // namespace sg::net
