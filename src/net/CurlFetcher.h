#pragma once
// The URL fetcher over a libcurl easy handle: http and https only, redirects
// followed (credentials of the address never go to another host), time-outs,
// a cap on the document size. An HTTP error status, a time-out, a refused
// redirect or, for images, a body that does not decode as a whole JPEG is a failed fetch
// (StepError). Messages never carry the user name or password of an address.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "download/AddressWithoutCredentials.h"
#include "download/UrlFetcher.h"
#include "net/CookieShare.h"
#include "state/StepError.h"

namespace sg::net {

// A transfer that never got an answer from the server: its name did not
// resolve, the connection was refused, reset or timed out, or no secure
// connection could be set up over it (whatever the reason: a failed handshake,
// a certificate that could not be verified, trusted certificates that could
// not be read).
class ServerUnreachable : public StepError {
public:
    using StepError::StepError;
};

// What a browser gets for an address: the server's status and its document,
// whatever the status.
struct PageReply {
    long status = 0;
    std::string document;  // at most CurlFetcherOptions::maxPageBytes of it
};

struct CurlFetcherOptions {
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(30)};
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(60)};
    long maxRedirects = 10;
    std::size_t maxBodyBytes = std::size_t{256} * 1024 * 1024;
    // LoadPage keeps this much of a document; the rest is received and dropped.
    std::size_t maxPageBytes = std::size_t{1} * 1024 * 1024;
    // The file of certificate authorities a secure server's certificate must
    // come from; empty for the system's (from ca-certificates).
    std::string caBundle;
    // The netrc file of the requests that use one; empty for ~/.netrc.
    std::string netrcFile;
};

// Whether an address is http or https (in any case), the only schemes fetched.
bool IsHttpAddress(const std::string& address);

class CurlFetcher : public download::UrlFetcher {
public:
    CurlFetcher();
    // `cookies`: the run's cookie store, shared with other fetchers (null: one of its own).
    explicit CurlFetcher(CurlFetcherOptions options, std::shared_ptr<CookieShare> cookies = nullptr);
    ~CurlFetcher() override;
    CurlFetcher(const CurlFetcher&) = delete;
    CurlFetcher& operator=(const CurlFetcher&) = delete;

    std::string FetchText(const std::string& address) override;
    std::string FetchImage(const std::string& address) override;
    // Ends the transfer in progress (it then fails as cancelled); with no
    // transfer in progress nothing happens. May be called from another thread.
    void CancelTransfer() override;
    // GET or POST (with a JSON body), any status an answer; with useNetrc the
    // redirects are followed here, at most maxRedirects hops to http and https
    // only, each hop sent with the login of ~/.netrc for its own host
    // (libcurl's own netrc reading), and the cookies of the run kept in memory.
    download::HttpAnswer Send(const download::HttpRequest& request) override;
    // Every transfer from now on sends the user information of its address only
    // when the address leads to the scope's gateway. Without a scope the
    // address is used as it stands.
    void SetLoginScope(const download::LoginScope& scope) override { scope_ = scope; }

    // Loads `address` as a browser navigates to it: sent with `userAgent`, any
    // HTTP status is an answer, and the user name and password of the address
    // go only in answer to the server's Basic challenge (a first request goes
    // without them). Throws ServerUnreachable when no answer came, StepError
    // for any other failure (cancelled, refused redirect, ...).
    PageReply LoadPage(const std::string& address, const std::string& userAgent);

    const CurlFetcherOptions& Options() const { return options_; }
    const std::shared_ptr<CookieShare>& Cookies() const { return cookies_; }

private:
    struct TransferSettings;
    class RequestOptions;
    std::string Fetch(const std::string& address);
    long Perform(const std::string& address, const TransferSettings& settings, std::string& body);

    CurlFetcherOptions options_;
    std::shared_ptr<CookieShare> cookies_;
    std::optional<download::LoginScope> scope_;
    void* handle_ = nullptr;  // CURL*
    std::atomic<bool> transferring_{false};
    std::atomic<bool> cancelled_{false};
};

} // namespace sg::net
