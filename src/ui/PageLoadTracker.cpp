#include "ui/PageLoadTracker.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "ui/UnreachableServer.h"

namespace sg::ui {

PageLoadTracker::PageLoadTracker(QWebEnginePage* page) : QObject(page), page_(page) {
    connect(page, &QWebEnginePage::loadingChanged, this, &PageLoadTracker::OnLoadingChanged);
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        if (navigated_) hasDocument_ = true;
        // The old page's title may still arrive after the request: only a
        // different title is the new page's.
        if (title != titleAtRequest_) loadingTitle_.reset();
    });
}

void PageLoadTracker::NavigationRequested(const QUrl& url, const QString& loadingTitle) {
    navigated_ = true;
    hasDocument_ = true;
    loadingTitle_ = loadingTitle;
    requestedUrl_ = url;
    titleAtRequest_ = page_->title();
    startedSinceRequest_ = false;
    startPending_ = true;
    serverNotFound_ = false;
}

void PageLoadTracker::StopRequested() { startPending_ = false; }

bool PageLoadTracker::Busy() const { return startPending_ || page_->isLoading(); }

void PageLoadTracker::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        startPending_ = false;
        startedSinceRequest_ = true;
        return;
    }
    if (navigated_) hasDocument_ = true;
    // The end of a load that was under way before the request (stopped or
    // replaced) says nothing about the requested page.
    if (startedSinceRequest_ || info.url() == requestedUrl_) loadingTitle_.reset();
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        ServerUnreachable(info.errorDomain(), info.errorCode()))
        serverNotFound_ = true;
}

} // namespace sg::ui
