#include "net/CurlFetcher.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

#include <curl/curl.h>

#include "net/AnswerHeaders.h"
#include "net/TransferOptions.h"
#include "jpeg/JpegCheck.h"
#include "net/CurlNoAnswer.h"
#include "state/StepError.h"

namespace sg::net {
namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw StepError("The URL fetcher could not be initialised (libcurl)");
        }
    });
}

struct Transfer {
    std::string& body;
    std::size_t cap = 0;       // more than this in all fails the transfer
    std::size_t keep = 0;      // bytes past this are received and dropped
    std::size_t received = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t->cap - t->received) {
        t->tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    t->received += n;
    if (t->body.size() < t->keep) t->body.append(data, std::min(n, t->keep - t->body.size()));
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled->load() ? 1 : 0;
}

// The part of `text` that may stand in a message: libcurl's own error detail is
// left out when it repeats the credentials of the address.
bool MentionsCredentials(const std::string& text, const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = address.find_first_of("/?#", start);
    const std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t at = authority.rfind('@');
    if (at == std::string::npos) return false;
    const std::string userinfo = authority.substr(0, at);
    const std::size_t colon = userinfo.find(':');
    const std::string user = userinfo.substr(0, colon);
    const std::string password = colon == std::string::npos ? std::string() : userinfo.substr(colon + 1);
    return (!password.empty() && text.find(password) != std::string::npos) ||
           (!user.empty() && text.find(user) != std::string::npos);
}

// The headers of the last answer (a redirect's are dropped at the next status line).
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    TakeHeaderLine(std::string_view(data, size * count), *static_cast<download::HttpAnswer*>(user));
    return size * count;
}

} // namespace

bool IsHttpAddress(const std::string& address) {
    std::string scheme = address.substr(0, address.find("://"));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return address.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

struct CurlFetcher::TransferSettings {
    long httpAuth = CURLAUTH_BASIC;  // Basic sent with the first request
    const char* userAgent = "Scenegrab";
    std::size_t keepBytes = 0;
    const download::HttpRequest* request = nullptr;  // Send: method, body, netrc
    download::HttpAnswer* answer = nullptr;          // Send: the answer's headers go here
    bool hopByHop = false;                           // redirects not followed: the caller does
    std::string* redirect = nullptr;                 // hopByHop: the address a redirect leads to
};

// The options of a Send on top of a transfer's usual ones; the header list
// lives as long as the transfer.
class CurlFetcher::RequestOptions {
public:
    RequestOptions(CURL* curl, const TransferSettings& settings, const std::string& netrcFile) {
        if (settings.answer) {
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &WriteHeader);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, settings.answer);
        }
        const download::HttpRequest* request = settings.request;
        if (!request) return;
        if (request->useNetrc) ApplyNetrc(curl, netrcFile);
        if (request->method == "POST") {
            headers_ = curl_slist_append(headers_, "Content-Type: application/json");
            headers_ = curl_slist_append(headers_, "Accept: application/geo+json, application/json");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->jsonBody.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request->jsonBody.c_str());
            // A redirect of a POST asks again with the same method and body.
            curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
        } else if (request->method != "GET") {
            throw StepError("The URL fetcher sends GET and POST requests only, not " + request->method);
        }
    }
    ~RequestOptions() { curl_slist_free_all(headers_); }
    RequestOptions(const RequestOptions&) = delete;
    RequestOptions& operator=(const RequestOptions&) = delete;

private:
    curl_slist* headers_ = nullptr;
};

CurlFetcher::CurlFetcher() : CurlFetcher(CurlFetcherOptions{}) {}

CurlFetcher::CurlFetcher(CurlFetcherOptions options, std::shared_ptr<CookieShare> cookies)
    : options_(std::move(options)), cookies_(std::move(cookies)) {
    InitCurlOnce();
    if (!cookies_) cookies_ = std::make_shared<CookieShare>();
    handle_ = curl_easy_init();
    if (!handle_) throw StepError("The URL fetcher could not be created (libcurl)");
}

CurlFetcher::~CurlFetcher() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

void CurlFetcher::CancelTransfer() {
    if (transferring_.load()) cancelled_.store(true);
}

std::string CurlFetcher::FetchText(const std::string& address) { return Fetch(address); }

std::string CurlFetcher::FetchImage(const std::string& address) {
    std::string bytes = Fetch(address);
    // Only a body that decodes whole is an image: one cut short or corrupt is
    // refused, so that it is never saved as an image that a later run would
    // take for complete. Bytes after the end-of-image marker (a line end, some
    // padding) are no fault; the body is kept as fetched.
    const jpeg::JpegCheck check = jpeg::CheckJpeg(bytes);
    switch (check.state) {
    case jpeg::JpegState::Whole:
        return bytes;
    case jpeg::JpegState::NotJpeg:
        throw StepError("The document at " + download::AddressWithoutCredentials(address) + " is not a JPEG image");
    case jpeg::JpegState::TooLarge:
        throw download::ImageRefused("The image at " + download::AddressWithoutCredentials(address) + " is refused: " + check.detail);
    case jpeg::JpegState::Damaged:
        break;
    }
    throw StepError("The image at " + download::AddressWithoutCredentials(address) + " is not a whole JPEG image (" +
                    check.detail + ")");
}


std::string CurlFetcher::Fetch(const std::string& address) {
    TransferSettings settings;
    settings.keepBytes = options_.maxBodyBytes;
    std::string body;
    const long status = Perform(address, settings, body);
    if (status >= 400) {
        throw StepError(download::AddressWithoutCredentials(address) + " answered HTTP " + std::to_string(status));
    }
    return body;
}

download::HttpAnswer CurlFetcher::Send(const download::HttpRequest& request) {
    if (!request.useNetrc) {
        TransferSettings settings;
        settings.keepBytes = options_.maxBodyBytes;
        settings.request = &request;
        download::HttpAnswer answer;
        settings.answer = &answer;
        answer.status = Perform(request.address, settings, answer.body);
        return answer;
    }
    // Hop by hop: each request goes out on its own, with the login of its own
    // host, so the login of one host never goes on to the next.
    download::HttpRequest hop = request;
    for (long hops = 0;; ++hops) {
        TransferSettings settings;
        settings.keepBytes = options_.maxBodyBytes;
        settings.request = &hop;
        settings.hopByHop = true;
        std::string next;
        settings.redirect = &next;
        download::HttpAnswer answer;
        settings.answer = &answer;
        answer.status = Perform(hop.address, settings, answer.body);
        if (answer.status < 300 || answer.status > 399 || next.empty()) {
            answer.address = hop.address;
            return answer;
        }
        const std::string shown = download::AddressWithoutCredentials(hop.address);
        if (!IsHttpAddress(next)) {
            throw StepError("Fetching " + shown + " failed: a redirect to " +
                            download::AddressWithoutCredentials(next) + " was refused (http and https only)");
        }
        if (hops + 1 > options_.maxRedirects) {
            throw StepError("Fetching " + download::AddressWithoutCredentials(request.address) + " failed: more than " +
                            std::to_string(options_.maxRedirects) + " redirects");
        }
        hop.address = next;
    }
}

PageReply CurlFetcher::LoadPage(const std::string& address, const std::string& userAgent) {
    TransferSettings settings;
    // Only Basic, and only once the server asks for it, as a browser does.
    settings.httpAuth = static_cast<long>(CURLAUTH_BASIC | CURLAUTH_ONLY);
    settings.userAgent = userAgent.c_str();
    settings.keepBytes = options_.maxPageBytes;
    PageReply reply;
    reply.status = Perform(address, settings, reply.document);
    return reply;
}

long CurlFetcher::Perform(const std::string& requested, const TransferSettings& settings, std::string& body) {
    CURL* curl = static_cast<CURL*>(handle_);
    // The login goes to its own gateway only; curl itself never sends it on
    // to another host after a redirect (CURLOPT_UNRESTRICTED_AUTH off).
    const std::string address = scope_ ? download::AddressWithinScope(requested, *scope_) : requested;
    const std::string shown = download::AddressWithoutCredentials(address);

    body.clear();
    Transfer transfer{body};
    transfer.cap = options_.maxBodyBytes;
    transfer.keep = settings.keepBytes;
    transfer.cancelled = &cancelled_;
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    ApplyTransferOptions(curl, options_, TransferBasics{!settings.hopByHop, settings.httpAuth, settings.userAgent});
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    cookies_->Attach(curl);
    RequestOptions request(curl, settings, options_.netrcFile);

    cancelled_.store(false);
    transferring_.store(true);
    const CURLcode code = curl_easy_perform(curl);
    CookieShare::Detach(curl);
    transferring_.store(false);
    const bool cancelled = cancelled_.exchange(false);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    if (code != CURLE_OK) {
        if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
            throw StepError("The transfer of " + shown + " was cancelled");
        }
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            throw StepError("The document at " + shown + " is larger than " +
                            std::to_string(options_.maxBodyBytes) + " bytes");
        }
        std::string detail = curl_easy_strerror(code);
        const std::string extra = errorText;
        if (!extra.empty() && !MentionsCredentials(extra, address)) detail += " (" + extra + ")";
        const std::string message = "Fetching " + shown + " failed: " + detail;
        if (GotNoAnswer(code)) throw ServerUnreachable(message);
        throw StepError(message);
    }

    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (settings.redirect) {
        char* next = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
        *settings.redirect = next ? next : "";
    }
    return status;
}

} // namespace sg::net
