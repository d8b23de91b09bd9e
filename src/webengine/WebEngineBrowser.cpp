/*
 * Carries out the browser operations on a window that is made on demand. Operations that need a
 * page go through EnsureWindow, while hiding and closing act only on a window that already exists.
 * Closing clears the pointer before the closed handler runs, so an operation called from that
 * handler gets a fresh window.
 */
#include "webengine/WebEngineBrowser.h"

#include <QObject>
#include <QUrl>

#include "state/StepError.h"
#include "webengine/WebBrowserWindow.h"

namespace sg::webengine {

WebEngineBrowser::~WebEngineBrowser() {
    if (window_) {
        // Cuts the window's signals first, so that none reaches this half-destroyed object.
        window_->disconnect();
        delete window_.data();
    }
}

WebBrowserWindow& WebEngineBrowser::EnsureWindow() {
    if (!window_) {
        auto* window = new WebBrowserWindow(nullptr);
        QObject::connect(window, &WebBrowserWindow::closing, window, [this, window] {
            // A window that is no longer the current one must not clear the pointer to its
            // successor.
            if (window_ == window) window_ = nullptr;
            if (closed_) closed_();
        });
        window_ = window;
    }
    return *window_;
}

bool WebEngineBrowser::Busy() { return EnsureWindow().Busy(); }

void WebEngineBrowser::Stop() { EnsureWindow().StopLoading(); }

void WebEngineBrowser::Navigate(const std::string& requested) {
    const std::string address = scope_ ? sg::download::AddressWithinScope(requested, *scope_) : requested;
    const QUrl url(QString::fromStdString(address),
                   QUrl::TolerantMode);
    // An address without a scheme is refused too; the message leaves out user name and password.
    if (!url.isValid() || url.scheme().isEmpty())
        throw sg::StepError("the browser cannot open the address " +
                            url.toDisplayString(QUrl::RemoveUserInfo).toStdString());
    EnsureWindow().Load(url);
}

std::optional<std::string> WebEngineBrowser::Title() {
    const std::optional<QString> title = EnsureWindow().DocumentTitle();
    if (!title) return std::nullopt;
    return title->toUtf8().toStdString();
}

void WebEngineBrowser::SetCaption(const std::string& caption) {
    EnsureWindow().setWindowTitle(
        QString::fromStdString(caption));
}

void WebEngineBrowser::ShowWindow() {
    WebBrowserWindow& window = EnsureWindow();
    const bool wasVisible = window.isVisible();
    window.show();
    // show() does nothing for a window already visible, so that one is brought to the front
    // instead.
    if (wasVisible) window.raise();
}

void WebEngineBrowser::HideWindow() {
    if (window_) window_->hide();
}

void WebEngineBrowser::CloseWindow() {
    if (window_) window_->close();
}

} // namespace sg::webengine
