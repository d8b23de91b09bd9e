/*
 * Runs GET transfers side by side, with one libcurl multi handle driving an easy handle for each.
 * Start files a request in running_ and queues its handle; data moves only inside Run, which the
 * caller repeats until its tickets have come back. Collect turns finished transfers into ends, or
 * sends a netrc request's redirect out again through Begin. Finished and cancelled handles wait in
 * idle_ for a later Start.
 */
#include "net/CurlTransfers.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <curl/curl.h>

#include "net/AnswerHeaders.h"
#include "net/TransferOptions.h"
#include "download/AddressWithoutCredentials.h"
#include "state/StepError.h"

namespace sg::net {

// libcurl's callbacks hold a pointer to it, so it must stay in place while its handle is in the
// multi.
struct CurlTransfers::Transfer {
    int ticket = 0;
    download::HttpRequest request;  // its current hop
    long hops = 0;
    std::size_t cap = 0;
    bool tooLarge = false;
    download::HttpAnswer answer;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {0};
};

namespace {

using Transfer = CurlTransfers::Transfer;

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The body never grows past cap, so the subtraction cannot wrap: with a cap of 100 and 90
    // bytes held, 10 more fit and 11 end the transfer.
    if (n > t->cap - t->answer.body.size()) {
        t->tooLarge = true;
        return 0;
    }
    t->answer.body.append(data, n);
    return n;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    TakeHeaderLine(std::string_view(data, size * count), static_cast<Transfer*>(user)->answer);
    return size * count;
}

} // namespace

CurlTransfers::CurlTransfers(CurlFetcherOptions options, std::shared_ptr<CookieShare> cookies, int connections)
    : options_(std::move(options)), cookies_(std::move(cookies)) {
    // Must come before curl_multi_init. With no store given, the probe makes one, which the shared
    // pointer keeps alive after it.
    CurlFetcher probe(options_, cookies_);  // libcurl's global set-up, once for the process
    if (!cookies_) cookies_ = probe.Cookies();
    multi_ = curl_multi_init();
    if (!multi_) throw StepError("The URL fetcher could not be created (libcurl multi)");
    // At least 1, since libcurl reads 0 as no limit; transfers beyond the limit wait inside
    // libcurl.
    const long most = std::max(1, connections);
    curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, most);
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, most);
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, most);
}

// CancelAll leaves every easy handle in idle_, so one loop frees them all, before the multi handle
// and the cookie store go.
CurlTransfers::~CurlTransfers() {
    CancelAll();
    for (void* handle : idle_) curl_easy_cleanup(static_cast<CURL*>(handle));
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

int CurlTransfers::Start(const download::HttpRequest& request) {
    if (request.method != "GET") throw StepError("Transfers side by side are GET requests only");
    auto transfer = std::make_unique<Transfer>();
    transfer->ticket = nextTicket_++;
    transfer->request = request;
    CURL* curl = nullptr;
    if (!idle_.empty()) {
        curl = static_cast<CURL*>(idle_.back());
        idle_.pop_back();
    } else {
        curl = curl_easy_init();
        if (!curl) throw StepError("The URL fetcher could not be created (libcurl)");
    }
    Transfer& t = *transfer;
    // Filed before Begin, which looks the handle up in running_; the move leaves the Transfer
    // itself in place, so t stays valid.
    running_[curl] = std::move(transfer);
    Begin(t);
    return t.ticket;
}

void CurlTransfers::Begin(Transfer& t) {
    CURL* curl = nullptr;
    for (auto& [handle, transfer] : running_) {
        if (transfer.get() == &t) curl = static_cast<CURL*>(handle);
    }
    curl_easy_reset(curl);
    // The previous hop's headers and body are thrown away; the ticket and the hop count carry on.
    t.answer = download::HttpAnswer{};
    t.tooLarge = false;
    t.cap = options_.maxBodyBytes;
    t.errorText[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, t.request.address.c_str());
    // Followed here, hop by hop, when the request asks for netrc logins.
    ApplyTransferOptions(curl, options_, TransferBasics{!t.request.useNetrc, CURLAUTH_BASIC, "Scenegrab"});
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t.errorText);
    if (t.request.useNetrc) ApplyNetrc(curl, options_.netrcFile);  // this hop's own host
    cookies_->Attach(curl);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), curl) != CURLM_OK) {
        throw StepError("The transfer of " + download::AddressWithoutCredentials(t.request.address) +
                        " could not be started");
    }
}

std::vector<download::TransferEnd> CurlTransfers::Run(int milliseconds) {
    std::vector<download::TransferEnd> ends;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    // A first round without waiting picks up what is already done; Run waits only when nothing has
    // ended. An empty result does not mean that all transfers are finished: time may have run out,
    // or only a redirect was taken.
    curl_multi_perform(multi, &running);
    Collect(ends);
    if (!ends.empty()) return ends;
    curl_multi_poll(multi, nullptr, 0, std::max(0, milliseconds), nullptr);
    curl_multi_perform(multi, &running);
    Collect(ends);
    return ends;
}

void CurlTransfers::Collect(std::vector<download::TransferEnd>& ends) {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* curl = message->easy_handle;
        const CURLcode code = message->data.result;
        // The message does not survive this call, so handle and result are read first. Begin can
        // add the handle again only once it is removed.
        curl_multi_remove_handle(multi, curl);
        CookieShare::Detach(curl);
        auto found = running_.find(curl);
        if (found == running_.end()) continue;
        Transfer& t = *found->second;
        const std::string shown = download::AddressWithoutCredentials(t.request.address);
        download::TransferEnd end;
        end.ticket = t.ticket;
        if (code != CURLE_OK) {
            // A body refused by WriteBody arrives as CURLE_WRITE_ERROR; the flag tells that it was
            // the size.
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                end.failure = "The document at " + shown + " is larger than " + std::to_string(options_.maxBodyBytes) +
                              " bytes";
            } else {
                end.failure = "Fetching " + shown + " failed: " + curl_easy_strerror(code);
            }
        } else {
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            char* next = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
            // Any other status is an answer, 404 included, and so is a 3xx without a target, such
            // as 304.
            if (t.request.useNetrc && status >= 300 && status <= 399 && next && *next) {
                const std::string target = next;
                if (!IsHttpAddress(target)) {
                    end.failure = "Fetching " + shown + " failed: a redirect to " +
                                  download::AddressWithoutCredentials(target) + " was refused (http and https only)";
                } else if (++t.hops > options_.maxRedirects) {
                    // With maxRedirects at 10, the tenth redirect is still followed and the
                    // eleventh fails here.
                    end.failure = "Fetching " + shown + " failed: more than " + std::to_string(options_.maxRedirects) +
                                  " redirects";
                } else {
                    t.request.address = target;  // the next hop, on the same handle
                    Begin(t);
                    continue;
                }
            } else {
                end.answered = true;
                t.answer.status = status;
                // The last hop's address for a netrc request; otherwise the one asked for, even
                // after redirects that libcurl followed.
                t.answer.address = t.request.address;
                end.answer = std::move(t.answer);
            }
        }
        ends.push_back(std::move(end));
        // Frees the Transfer, so t must not be used after this.
        running_.erase(found);
        idle_.push_back(curl);
    }
}

// Cancelled transfers yield no TransferEnd. Handles leave the multi before clear() frees what
// their callbacks write to.
void CurlTransfers::CancelAll() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (auto& [handle, transfer] : running_) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(handle));
        CookieShare::Detach(handle);
        idle_.push_back(handle);
    }
    running_.clear();
}

} // namespace sg::net
