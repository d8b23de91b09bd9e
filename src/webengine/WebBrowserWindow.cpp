#include "webengine/WebBrowserWindow.h"

#include <QAuthenticator>
#include <QCloseEvent>
#include <QShowEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "download/Browser.h"
#include "webengine/PageLoadTracker.h"
#include "qtshared/ProgramIcon.h"
#include "qtwidgets/ScreenFit.h"
#include "ui_WebBrowserWindow.h"

namespace sg::webengine {

WebBrowserWindow::WebBrowserWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::WebBrowserWindow>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setWindowIcon(qtshared::ProgramIcon());
    // The batch drives the page while the window is hidden: keep it running.
    QWebEnginePage* page = ui_->WebBrowser->page();
    page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    tracker_ = new PageLoadTracker(page);
    // The engine answers a Basic challenge with the credentials of the address
    // itself, and only for the address's own host (the browser leaves them out
    // of any address that does not lead to the login's gateway). When the
    // server turns those down, or another host asks, the request is cancelled
    // and the server's own page is shown: no prompt, no credentials for it, and
    // no retries with empty credentials (which the engine would send over and
    // over otherwise).
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
}

WebBrowserWindow::~WebBrowserWindow() = default;

QWebEngineView* WebBrowserWindow::View() const { return ui_->WebBrowser; }

bool WebBrowserWindow::Busy() const { return tracker_->Busy(); }

void WebBrowserWindow::StopLoading() {
    ui_->WebBrowser->stop();
    tracker_->Stopped();
}

void WebBrowserWindow::Load(const QUrl& url) {
    // The address as the engine shows it while loading: host and path, never
    // the credentials.
    QString loading = url.toDisplayString(QUrl::RemoveScheme | QUrl::RemoveUserInfo);
    if (loading.startsWith(QLatin1String("//"))) loading.remove(0, 2);
    tracker_->NavigationRequested(url, loading);
    ui_->WebBrowser->load(url);
}

std::optional<QString> WebBrowserWindow::DocumentTitle() const {
    if (!tracker_->HasDocument()) return std::nullopt;
    if (tracker_->ServerNotFound()) return QString::fromUtf8(sg::download::kServerNotFoundTitle);
    if (tracker_->LoadingTitle()) return *tracker_->LoadingTitle();
    return ui_->WebBrowser->page()->title();
}

void WebBrowserWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) sg::qtwidgets::KeepOnScreen(this);
}

void WebBrowserWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    ui_->WebBrowser->stop();
    event->accept();
}

} // namespace sg::webengine
