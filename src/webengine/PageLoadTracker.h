#pragma once
// Follows the loads of one web page: whether a load is under way, whether the
// page has a document yet, and whether its last load failed to reach the server.
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QWebEnginePage;
class QWebEngineLoadingInfo;

namespace sg::webengine {

class PageLoadTracker : public QObject {
    Q_OBJECT
public:
    explicit PageLoadTracker(QWebEnginePage* page);

    // Call right before the page is sent to `url`. Until the new page shows a
    // title of its own, `loadingTitle` (the address) stands for the page's
    // title: the engine itself shows the address while a page loads, but only
    // once the new page begins to replace the old one, and the previous page's
    // title read in the meantime would be taken for that page still showing.
    void NavigationRequested(const QUrl& url, const QString& loadingTitle);
    // Call right after loading was stopped: the page then shows what it keeps.
    void Stopped();

    bool Busy() const;
    bool HasDocument() const { return hasDocument_; }
    // True from a load that could not reach its server until the next navigation.
    bool ServerNotFound() const { return serverNotFound_; }
    // The address text of a navigation whose page has not shown its title yet.
    const std::optional<QString>& LoadingTitle() const { return loadingTitle_; }

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);

    QWebEnginePage* page_;
    bool navigated_ = false;
    bool startPending_ = false;   // requested, the engine has not started it yet
    bool loadOpen_ = false;       // a load started since the request and the requested one not ended
    QString requested_;           // the requested address, as Shown() gives it
    bool hasDocument_ = false;
    bool serverNotFound_ = false;
    std::optional<QString> loadingTitle_;
    QString titleAtRequest_;  // the old page's title when the request was made
    bool sameAddress_ = false;  // sent again to the address it showed
};

} // namespace sg::webengine
