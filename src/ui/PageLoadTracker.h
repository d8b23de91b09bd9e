#pragma once
// Follows the loads of one web page: whether a load is under way, whether the
// page has a document yet, and whether its last load failed to reach the server.
#include <QObject>

class QWebEnginePage;
class QWebEngineLoadingInfo;

namespace sg::ui {

class PageLoadTracker : public QObject {
    Q_OBJECT
public:
    explicit PageLoadTracker(QWebEnginePage* page);

    // Call right before the page is sent to a new address.
    void NavigationRequested();
    void StopRequested();

    bool Busy() const;
    bool HasDocument() const { return hasDocument_; }
    // True from a load that could not reach its server until the next navigation.
    bool ServerNotFound() const { return serverNotFound_; }

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);

    QWebEnginePage* page_;
    bool navigated_ = false;
    bool startPending_ = false;   // requested, the engine has not started it yet
    bool hasDocument_ = false;
    bool serverNotFound_ = false;
};

} // namespace sg::ui
