#include "webengine/WebBrowserWindow.h"

#include <QAuthenticator>
#include <QCloseEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "download/Browser.h"
#include "webengine/PageLoadTracker.h"
#include "qtshared/ProgramIcon.h"

namespace sg::ui {

WebBrowserWindow::WebBrowserWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmWebbrowser");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setWindowIcon(ProgramIcon());
    resize(660, 557);

    view_ = new QWebEngineView(this);
    view_->setObjectName("WebBrowser");
    view_->setGeometry(8, 0, 641, 553);
    // The batch drives the page while the window is hidden: keep it running.
    QWebEnginePage* page = view_->page();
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

bool WebBrowserWindow::Busy() const { return tracker_->Busy(); }

void WebBrowserWindow::StopLoading() {
    view_->stop();
    tracker_->Stopped();
}

void WebBrowserWindow::Load(const QUrl& url) {
    // The address as the engine shows it while loading: host and path, never
    // the credentials.
    QString loading = url.toDisplayString(QUrl::RemoveScheme | QUrl::RemoveUserInfo);
    if (loading.startsWith(QLatin1String("//"))) loading.remove(0, 2);
    tracker_->NavigationRequested(url, loading);
    view_->load(url);
}

std::optional<QString> WebBrowserWindow::DocumentTitle() const {
    if (!tracker_->HasDocument()) return std::nullopt;
    if (tracker_->ServerNotFound()) return QString::fromUtf8(sg::kServerNotFoundTitle);
    if (tracker_->LoadingTitle()) return *tracker_->LoadingTitle();
    return view_->page()->title();
}

void WebBrowserWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    view_->stop();
    event->accept();
}

} // namespace sg::ui
