#pragma once
// The embedded browser over Qt WebEngine. The window is created, hidden, by
// the first operation that needs it, and forgotten as soon as it is being
// closed, so the next operation works on a new, blank, hidden browser.
// Needs a QApplication but no main window (the console program uses it too).
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "webengine/BrowserHost.h"
#include "webengine/WebBrowserWindow.h"

namespace sg::webengine {
class WebBrowserWindow;

class WebEngineBrowser : public BrowserHost {
public:
    WebEngineBrowser() = default;
    ~WebEngineBrowser() override;
    WebEngineBrowser(const WebEngineBrowser&) = delete;
    WebEngineBrowser& operator=(const WebEngineBrowser&) = delete;

    bool Busy() override;
    void Stop() override;
    // Starts loading and returns at once. User name and password in front of
    // the host are kept when the address leads to the login's gateway (see
    // SetLoginScope), else dropped; the engine answers that server's challenge
    // with them and no other (authenticationRequired is never answered).
    void Navigate(const std::string& address) override;
    std::optional<std::string> Title() override;
    void SetCaption(const std::string& caption) override;
    void SetLoginScope(const sg::download::LoginScope& scope) override { scope_ = scope; }

    void ShowWindow() override;
    void HideWindow() override;
    void CloseWindow() override;
    void SetClosedHandler(std::function<void()> handler) override { closed_ = std::move(handler); }

    // The window now in use, or nullptr when there is none.
    WebBrowserWindow* Window() const { return window_; }

private:
    WebBrowserWindow& EnsureWindow();

    QPointer<WebBrowserWindow> window_;
    std::function<void()> closed_;
    std::optional<sg::download::LoginScope> scope_;
};

} // namespace sg::webengine
