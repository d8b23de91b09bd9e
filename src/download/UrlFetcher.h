#pragma once
// The URL fetcher: whole documents, synchronously. A failed fetch (no
// connection, time-out, HTTP error status, an image that is not a JPEG)
// throws StepError.
#include <string>
#include <vector>

#include "download/LoginScope.h"
#include "state/StepError.h"

namespace sg::download {
// A request whose answer is taken whatever its status (Send).
struct HttpRequest {
    std::string address;
    std::string method = "GET";  // "GET" or "POST"
    std::string jsonBody{};      // the body of a POST, sent as application/json
    // The user name and password of ~/.netrc for the address's host, sent to
    // that host only; redirects are then followed hop by hop, each hop with
    // the ~/.netrc entry of its own host alone (a login host's never reaches
    // the image host).
    bool useNetrc = false;
};

struct HttpAnswer {
    long status = 0;
    std::string body;
    std::string contentType;  // the Content-Type header of the answer (empty: none)
    std::string retryAfter;   // the Retry-After header of the answer (empty: none)
    // The address that gave this answer, after the redirects (empty: the one asked).
    std::string address{};
};

// An image refused from its header, without being decoded: it lies beyond the
// limits of any browse image. The item is refused rather than failed.
class ImageRefused : public StepError {
public:
    using StepError::StepError;
};

class UrlFetcher {
public:
    virtual ~UrlFetcher() = default;
    virtual std::string FetchText(const std::string& address) = 0;
    virtual std::string FetchImage(const std::string& address) = 0;
    virtual void CancelTransfer() = 0;
    // Sends the request and gives the answer with its status, whatever the
    // status; throws StepError only when no answer came (or it was cancelled).
    virtual HttpAnswer Send(const HttpRequest& request) {
        throw StepError("This fetcher cannot send " + request.method + " requests");
    }
    // As Browser::SetLoginScope: the user information of an address goes only
    // to the scope's gateway from now on.
    virtual void SetLoginScope(const LoginScope&) {}
};

// How a transfer of a ParallelFetcher ended: with an answer (any status), or
// without one (`failure` says why, never with credentials).
struct TransferEnd {
    int ticket = 0;
    bool answered = false;
    HttpAnswer answer;
    std::string failure;
};

// Transfers that run side by side over reused connections, each request as
// Send takes it (with useNetrc, its redirects followed hop by hop).
class ParallelFetcher {
public:
    virtual ~ParallelFetcher() = default;
    // Starts the request at once; the ticket its end will carry.
    virtual int Start(const HttpRequest& request) = 0;
    // Lets the transfers run until one ends or `milliseconds` have passed
    // (with none running, waits that long); gives those that ended.
    virtual std::vector<TransferEnd> Run(int milliseconds) = 0;
    // Ends every transfer at once; none of them will be reported.
    virtual void CancelAll() = 0;
};

} // namespace sg::download
