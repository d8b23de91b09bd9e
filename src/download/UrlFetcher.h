#pragma once
// The URL fetcher: whole documents, synchronously. A failed fetch (no
// connection, time-out, HTTP error status, an image that is not a JPEG)
// throws StepError.
#include <string>

namespace sg {

class UrlFetcher {
public:
    virtual ~UrlFetcher() = default;
    virtual std::string FetchText(const std::string& address) = 0;
    virtual std::string FetchImage(const std::string& address) = 0;
    virtual void CancelTransfer() = 0;
};

} // namespace sg
