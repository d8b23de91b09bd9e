#pragma once
// frmWebbrowser (WebBrowserWindow.ui): a sizable window holding the embedded
// browser WebBrowser at a fixed place and size (it does not follow a resize of
// the window).
#include <QWidget>
#include <memory>
#include <optional>

class QWebEngineView;
class QUrl;

namespace sg::webengine {
class PageLoadTracker;
namespace Ui {
class WebBrowserWindow;
}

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

    QWebEngineView* View() const;

signals:
    // Emitted while the window is being closed, before it is gone.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Where the system puts it, as far as it lies within the screen with its frame.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::WebBrowserWindow> ui_;
    PageLoadTracker* tracker_ = nullptr;
};

} // namespace sg::webengine
