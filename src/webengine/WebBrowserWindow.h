#pragma once
// frmWebbrowser: a sizable window holding the embedded browser WebBrowser at a
// fixed place and size (it does not follow a resize of the window).
#include <QWidget>
#include <optional>

class QWebEngineView;
class QUrl;

namespace sg::ui {
class PageLoadTracker;

class WebBrowserWindow : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowserWindow(QWidget* parent = nullptr);
    ~WebBrowserWindow() override;

    bool Busy() const;
    void StopLoading();
    void Load(const QUrl& url);
    // nullopt while the browser shows no document; the server-not-found title
    // after a load that could not reach its server.
    std::optional<QString> DocumentTitle() const;

    QWebEngineView* View() const { return view_; }

signals:
    // Emitted while the window is being closed, before it is gone.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWebEngineView* view_ = nullptr;
    PageLoadTracker* tracker_ = nullptr;
};

} // namespace sg::ui
