#include "webengine/PageLoadTracker.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "webengine/UnreachableServer.h"

namespace sg::webengine {
namespace {

// An address as the engine shows it, for comparing two: no user information,
// "/" for an empty path.
QString Shown(const QUrl& url) {
    QUrl shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    if (shown.path().isEmpty()) shown.setPath(QStringLiteral("/"));
    return shown.toString(QUrl::FullyEncoded);
}

} // namespace

PageLoadTracker::PageLoadTracker(QWebEnginePage* page) : QObject(page), page_(page) {
    connect(page, &QWebEnginePage::loadingChanged, this, &PageLoadTracker::OnLoadingChanged);
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        if (navigated_) hasDocument_ = true;
        // The old page's title may still arrive after the request: only a
        // different title is the new page's. A new document always shows a
        // title of its own first (its address, until its <title> is read).
        if (title != titleAtRequest_) loadingTitle_.reset();
    });
}

void PageLoadTracker::NavigationRequested(const QUrl& url, const QString& loadingTitle) {
    navigated_ = true;
    hasDocument_ = true;
    loadingTitle_ = loadingTitle;
    titleAtRequest_ = page_->title();
    sameAddress_ = !page_->url().isEmpty() && Shown(page_->url()) == Shown(url);
    requested_ = Shown(url);
    startPending_ = true;
    loadOpen_ = false;
    serverNotFound_ = false;
}

void PageLoadTracker::Stopped() {
    startPending_ = false;
    loadOpen_ = false;
    // Nothing replaces the page now: what it shows is the page to report.
    loadingTitle_.reset();
}

bool PageLoadTracker::Busy() const { return startPending_ || loadOpen_ || page_->isLoading(); }

void PageLoadTracker::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        startPending_ = false;
        loadOpen_ = true;
        return;
    }
    // The load asked for has ended only when an end names its address: the
    // engine may report no start of its own for it (one start and one end for
    // loads that overlap), and the page's isLoading() may read false while a
    // page is loaded again at the address it shows.
    if (Shown(info.url()) == requested_) {
        startPending_ = false;
        loadOpen_ = false;
    }
    if (navigated_) hasDocument_ = true;
    // The end of a load ends the address standing in for the title only when
    // the page was sent again to the address it showed: the page loaded again
    // may keep its title, so no new title need come, and the page before is
    // that same page. Otherwise a new title always comes (the new page's
    // address first), and the end of a load is no sign: the engine reports one
    // start and one end for loads that overlap, and the end of the page before
    // may arrive after the requested load has started, with either page's
    // address, while the page before is still showing.
    if (sameAddress_) loadingTitle_.reset();
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        ServerUnreachable(info.errorDomain(), info.errorCode()))
        serverNotFound_ = true;
}

} // namespace sg::webengine
