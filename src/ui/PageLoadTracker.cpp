#include "ui/PageLoadTracker.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "ui/UnreachableServer.h"

namespace sg::ui {

PageLoadTracker::PageLoadTracker(QWebEnginePage* page) : QObject(page), page_(page) {
    connect(page, &QWebEnginePage::loadingChanged, this, &PageLoadTracker::OnLoadingChanged);
    connect(page, &QWebEnginePage::titleChanged, this, [this] {
        if (navigated_) hasDocument_ = true;
    });
}

void PageLoadTracker::NavigationRequested() {
    navigated_ = true;
    startPending_ = true;
    serverNotFound_ = false;
}

void PageLoadTracker::StopRequested() { startPending_ = false; }

bool PageLoadTracker::Busy() const { return startPending_ || page_->isLoading(); }

void PageLoadTracker::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        startPending_ = false;
        return;
    }
    if (navigated_) hasDocument_ = true;
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        ServerUnreachable(info.errorDomain(), info.errorCode()))
        serverNotFound_ = true;
}

} // namespace sg::ui
