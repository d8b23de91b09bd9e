#include "net/FetchingBrowser.h"

#include <curl/curl.h>

#include <memory>

#include "net/CurlFetcher.h"
#include "net/DocumentTitle.h"
#include "state/StepError.h"

namespace sg::net {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::string Part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) return std::string();
    const std::unique_ptr<char, TextDeleter> text(raw);
    return std::string(text.get());
}

struct Address {
    std::string host;
    std::string shown;  // what a browser shows for a page without a title: no scheme, no user name or password
};

// A navigable address has a scheme and a host; anything else is refused as the
// embedded browser refuses it.
Address ParseAddress(const std::string& address) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        throw StepError("the browser cannot open the address " + download::AddressWithoutCredentials(address));
    }
    Address parsed;
    parsed.host = Part(url.get(), CURLUPART_HOST);
    const std::string withoutCredentials = download::AddressWithoutCredentials(address);
    const std::size_t scheme = withoutCredentials.find("://");
    parsed.shown = scheme == std::string::npos ? withoutCredentials : withoutCredentials.substr(scheme + 3);
    return parsed;
}

} // namespace

FetchingBrowser::FetchingBrowser(CurlFetcher& fetcher) : fetcher_(fetcher) {}

void FetchingBrowser::SetLoginScope(const download::LoginScope& scope) { fetcher_.SetLoginScope(scope); }

void FetchingBrowser::Navigate(const std::string& address) {
    const Address parsed = ParseAddress(address);
    try {
        const PageReply reply = fetcher_.LoadPage(address, kFetchingBrowserAgent);
        title_ = DocumentTitle(reply.document).value_or(parsed.shown);
    } catch (const ServerUnreachable&) {
        title_ = download::kServerNotFoundTitle;
    } catch (const StepError&) {
        // The load failed, not the navigation: the browser shows its error page.
        title_ = parsed.host;
    }
}

} // namespace sg::net
