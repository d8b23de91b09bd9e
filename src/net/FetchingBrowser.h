#pragma once
// A browser without a browser engine: each navigation loads the address through
// the URL fetcher as a browser would (the Basic challenge answered with the
// user name and password of the address; any status gives a document), and the
// title is the document's own title, read with an HTML parser. A server that
// gives no answer, or with which no secure connection can be set up, shows
// "Сервер не найден", as the embedded browser's error page is titled; another failed load shows the host name, as the embedded
// browser's error page then does. A navigation ends before Navigate returns,
// so the browser is never busy. There is no window: the caption goes nowhere.
#include <optional>
#include <string>

#include "download/Browser.h"

namespace sg::net {
class CurlFetcher;

inline constexpr const char* kFetchingBrowserAgent = "Mozilla/5.0 (X11; Linux x86_64) Scenegrab page loader";

class FetchingBrowser : public download::Browser {
public:
    explicit FetchingBrowser(CurlFetcher& fetcher);

    bool Busy() override { return false; }
    void Stop() override {}
    void Navigate(const std::string& address) override;
    // nullopt until the first navigation: no document yet.
    std::optional<std::string> Title() override { return title_; }
    void SetCaption(const std::string&) override {}
    // The pages load through the fetcher: its scope is the browser's.
    void SetLoginScope(const download::LoginScope& scope) override;

private:
    CurlFetcher& fetcher_;
    std::optional<std::string> title_;
};

} // namespace sg::net
