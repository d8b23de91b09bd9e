// The embedded browser over Qt WebEngine against a loopback server: titles,
// the server-not-found title, error statuses, credentials in the address, the
// window's life, and pages driven while the window is hidden.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QThread>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "download/Browser.h"
#include "LocalServer.h"
#include "state/StepError.h"
#include "webengine/WebBrowserWindow.h"
#include "webengine/WebEngineBrowser.h"
#include "ui/WindowRig.h"

namespace {

using sg::webengine::WebEngineBrowser;
using sg::test::LocalServer;

// Lets events run until `done` holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool TitleBecomes(WebEngineBrowser& browser, const std::string& title) {
    return WaitFor([&] { return browser.Title() == title; });
}

// Waits until the browser is no longer loading, then a little more for late signals.
void SettleLoading(WebEngineBrowser& browser) {
    ASSERT_TRUE(WaitFor([&] { return !browser.Busy(); }));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(WebEngineBrowser, TitleFailsBeforeTheFirstDocumentAndTheWindowIsCreatedHidden) {
    WebEngineBrowser browser;
    EXPECT_EQ(browser.Window(), nullptr);
    EXPECT_EQ(browser.Title(), std::nullopt);
    ASSERT_NE(browser.Window(), nullptr);
    EXPECT_FALSE(browser.Window()->isVisible());
    EXPECT_FALSE(browser.Busy());
    EXPECT_TRUE(browser.Window()->windowTitle().isEmpty());
}

TEST(WebEngineBrowser, GivesTheTitlesOfPagesWhileTheWindowIsHidden) {
    LocalServer server;
    WebEngineBrowser browser;
    browser.Navigate(server.Url("/page/EOS Data Gateway: Browse Product"));
    EXPECT_TRUE(browser.Busy());  // returns at once, loading goes on
    ASSERT_TRUE(TitleBecomes(browser, "EOS Data Gateway: Browse Product"));
    SettleLoading(browser);
    EXPECT_FALSE(browser.Window()->isVisible());  // never shown

    browser.Navigate(server.Url("/cyrillic"));
    ASSERT_TRUE(TitleBecomes(browser, "Страница шлюза"));

    // Shown once and hidden again, it goes on loading pages.
    browser.ShowWindow();
    ASSERT_TRUE(WaitFor([&] { return browser.Window()->isVisible(); }));
    browser.HideWindow();
    EXPECT_FALSE(browser.Window()->isVisible());
    browser.Navigate(server.Url("/page/USGS Landsat Project - Landsat 7 Home page"));
    ASSERT_TRUE(TitleBecomes(browser, "USGS Landsat Project - Landsat 7 Home page"));
}

// The batch navigates the moment it reads the title it waits for, and takes
// the old title read after that for the old page still showing. So from a
// navigation on, the previous page's title must never come back.
TEST(WebEngineBrowser, ThePreviousPagesTitleIsNeverReadAfterANavigation) {
    LocalServer server;
    WebEngineBrowser browser;
    const std::string reset = "USGS Landsat Project - Landsat 7 Home page";
    const std::string browse = "EOS Data Gateway: Browse Product";
    std::string previous;
    for (int round = 0; round < 6; ++round) {
        const std::string& next = round % 2 == 0 ? reset : browse;
        SCOPED_TRACE(round);
        browser.Navigate(server.Url("/page/" + next));
        std::vector<std::string> seen;
        ASSERT_TRUE(WaitFor([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (std::optional<std::string> title = browser.Title()) seen.push_back(*title);
            return !seen.empty() && seen.back() == next;
        }));
        if (!previous.empty()) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), previous), 0)
                << "the title of the page before came back after the navigation";
        }
        previous = next;
    }
}

// Sent again to the address it shows, the page comes back with the same title:
// the address stands in for it only until that load is done.
TEST(WebEngineBrowser, APageLoadedAgainAtTheAddressItShowsGivesItsTitleAgain) {
    LocalServer server;
    WebEngineBrowser browser;
    // The site's address without a path, as the reset page's is, and a page.
    for (const std::string& address : {server.Url(""), server.Url("/page/Scene List")}) {
        SCOPED_TRACE(address);
        const std::string title = address == server.Url("") ? "Home Page" : "Scene List";
        browser.Navigate(address);
        ASSERT_TRUE(TitleBecomes(browser, title));
        SettleLoading(browser);
        for (int again = 0; again < 2; ++again) {
            browser.Navigate(address);
            EXPECT_NE(browser.Title(), title);  // the address, until the page is loaded again
            ASSERT_TRUE(TitleBecomes(browser, title)) << browser.Title().value_or("<none>");
            SettleLoading(browser);
            EXPECT_EQ(browser.Title(), title);
        }
    }
}

TEST(WebEngineBrowser, AnUnreachableServerIsTitledServerNotFoundUntilTheNextNavigation) {
    LocalServer server;
    sg::test::RefusingPort refusing;
    // A refused connection, a host name that does not resolve, and a secure
    // address whose server does not speak TLS.
    std::string secure = server.Url("/page/EOS Data Gateway: Browse Product");
    secure.replace(0, 4, "https");
    for (const std::string& address : {refusing.Url("/imswww/pub/imswelcome/"),
                                       std::string("http://gateway.scenegrab.invalid/imswww/"), secure}) {
        SCOPED_TRACE(address);
        WebEngineBrowser browser;
        browser.Navigate(address);
        ASSERT_TRUE(TitleBecomes(browser, sg::download::kServerNotFoundTitle)) << browser.Title().value_or("<none>");
        SettleLoading(browser);
        EXPECT_EQ(browser.Title(), sg::download::kServerNotFoundTitle);

        browser.Navigate(server.Url("/page/USGS Landsat Project"));
        EXPECT_NE(browser.Title(), sg::download::kServerNotFoundTitle);
        ASSERT_TRUE(TitleBecomes(browser, "USGS Landsat Project"));
    }
}

TEST(WebEngineBrowser, APageTheServerAnsweredWithAnErrorStatusKeepsItsTitle) {
    LocalServer server;
    WebEngineBrowser browser;
    browser.Navigate(server.Url("/missing"));
    ASSERT_TRUE(TitleBecomes(browser, "No Such Scene"));
    SettleLoading(browser);
    EXPECT_EQ(browser.Title(), "No Such Scene");
}

TEST(WebEngineBrowser, CredentialsInTheAddressAnswerTheServersBasicChallenge) {
    LocalServer server;
    server.expectedAuthorization = "Basic " + QByteArray("scene.user:s3cret!").toBase64().toStdString();
    WebEngineBrowser browser;
    browser.Navigate(server.UrlWithUser("scene.user:s3cret!", "/signin"));
    ASSERT_TRUE(TitleBecomes(browser, "Signed In"));
    const std::vector<std::string> seen = server.Authorizations();
    EXPECT_NE(std::find(seen.begin(), seen.end(), server.expectedAuthorization), seen.end());

    // Turned down, they end at the server's own page: no prompt left waiting,
    // no retries with empty credentials.
    const size_t before = server.Authorizations().size();
    WebEngineBrowser other;
    other.Navigate(server.UrlWithUser("scene.user:wrong", "/signin"));
    ASSERT_TRUE(WaitFor([&] {
        const auto title = other.Title();
        return title && *title == "Sign-in Needed" && !other.Busy();
    })) << other.Title().value_or("<none>");
    SettleLoading(other);
    const std::vector<std::string> later = server.Authorizations();
    EXPECT_LE(later.size() - before, 2u);  // the challenge, then the one answer
    EXPECT_EQ(later.back(), "Basic " + QByteArray("scene.user:wrong").toBase64().toStdString());
    EXPECT_NE(other.Title(), sg::download::kServerNotFoundTitle);
}

// With the login kept to its gateway, a look-alike host (the same server under
// another name) never gets it: the address loses its credentials, and the
// challenge goes unanswered.
TEST(WebEngineBrowser, CredentialsGoOnlyToTheLoginsGateway) {
    LocalServer server;
    server.expectedAuthorization = "Basic " + QByteArray("scene.user:s3cret!").toBase64().toStdString();
    const std::string gateway = server.Url("").substr(std::string("http://").size());  // 127.0.0.1:port
    WebEngineBrowser browser;
    browser.SetLoginScope(sg::download::LoginScope{gateway, "http://"});
    std::string lookAlike = server.UrlWithUser("scene.user:s3cret!", "/signin");
    lookAlike.replace(lookAlike.find("127.0.0.1"), 9, "edc.look-alike.localhost");
    browser.Navigate(lookAlike);
    ASSERT_TRUE(WaitFor([&] {
        const auto title = browser.Title();
        return title && *title == "Sign-in Needed" && !browser.Busy();
    })) << browser.Title().value_or("<none>");
    SettleLoading(browser);
    for (const std::string& seen : server.Authorizations()) EXPECT_NE(seen, server.expectedAuthorization);

    browser.Navigate(server.UrlWithUser("scene.user:s3cret!", "/signin"));
    ASSERT_TRUE(TitleBecomes(browser, "Signed In"));
}

TEST(WebEngineBrowser, StopEndsALoadInProgress) {
    LocalServer server;
    WebEngineBrowser browser;
    browser.Navigate(server.Url("/slow"));
    EXPECT_TRUE(browser.Busy());
    ASSERT_TRUE(WaitFor([&] { return browser.Window()->View()->page()->isLoading() && server.SlowRequested(); }));
    EXPECT_TRUE(browser.Busy());
    browser.Stop();
    // The server holds its answer back until released: only the stop can end the load.
    ASSERT_TRUE(WaitFor([&] { return !browser.Busy(); }));
    // The answer that comes later is not shown.
    server.ReleaseSlow();
    ASSERT_TRUE(WaitFor([&] { return server.SlowAnswered(); }));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(browser.Title(), "Slow Page");
    EXPECT_FALSE(browser.Busy());
}

TEST(WebEngineBrowser, AnAddressThatIsNoAddressFails) {
    WebEngineBrowser browser;
    EXPECT_THROW(browser.Navigate("not an address"), sg::StepError);
    EXPECT_EQ(browser.Title(), std::nullopt);
}

TEST(WebEngineBrowser, ClosingTheWindowGivesAFreshBlankHiddenBrowserToTheNextOperation) {
    LocalServer server;
    WebEngineBrowser browser;
    int closedNotices = 0;
    browser.SetClosedHandler([&] {
        ++closedNotices;
        EXPECT_EQ(browser.Window(), nullptr);  // forgotten before it is gone
    });
    browser.Navigate(server.Url("/page/First"));
    ASSERT_TRUE(TitleBecomes(browser, "First"));
    browser.SetCaption("First");
    browser.ShowWindow();
    QPointer<sg::webengine::WebBrowserWindow> old = browser.Window();

    old->close();
    EXPECT_EQ(closedNotices, 1);
    ASSERT_TRUE(WaitFor([&] { return old.isNull(); }));

    EXPECT_EQ(browser.Title(), std::nullopt);
    sg::webengine::WebBrowserWindow* fresh = browser.Window();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_TRUE(fresh->windowTitle().isEmpty());
    EXPECT_TRUE(fresh->View()->url().isEmpty());
    EXPECT_FALSE(fresh->View()->history()->canGoBack());
    browser.Navigate(server.Url("/page/Second"));
    ASSERT_TRUE(TitleBecomes(browser, "Second"));
    EXPECT_EQ(closedNotices, 1);
}

TEST(WebEngineBrowser, TheWindowHoldsTheBrowserAtAFixedPlaceAndSize) {
    WebEngineBrowser browser;
    browser.ShowWindow();
    sg::webengine::WebBrowserWindow* window = browser.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmWebbrowser");
    EXPECT_EQ(window->size(), QSize(660, 557));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_NE(window->minimumSize(), window->maximumSize());  // sizable
    QWebEngineView* view = window->findChild<QWebEngineView*>("WebBrowser");
    ASSERT_EQ(view, window->View());
    EXPECT_EQ(view->geometry(), QRect(8, 0, 641, 553));
    window->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->geometry(), QRect(8, 0, 641, 553));

    browser.SetCaption("EOS Data Gateway: EOS Data Gateway Sign-in");
    EXPECT_EQ(window->windowTitle(), "EOS Data Gateway: EOS Data Gateway Sign-in");
    browser.HideWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(browser.Window(), window);
}

TEST(WebEngineBrowserInMainWindow, EnlargeShowsThePageTitleAndTheCloseBoxClearsTheBox) {
    LocalServer server;
    sg::test::WindowRig rig;
    WebEngineBrowser browser;
    sg::ui::StartWindow window({rig.store, rig.hosts, rig.fetcher, rig.loop, browser, rig.starter, rig.dialogs});
    QCheckBox* enlarge = window.findChild<QCheckBox*>("chkEnlargeWebbrowser");

    enlarge->setChecked(true);  // no page yet: a blank browser, an empty caption
    ASSERT_NE(browser.Window(), nullptr);
    EXPECT_TRUE(browser.Window()->isVisible());
    EXPECT_TRUE(browser.Window()->windowTitle().isEmpty());
    enlarge->setChecked(false);

    browser.Navigate(server.Url("/page/EOS Data Gateway: Browse Completed"));
    ASSERT_TRUE(TitleBecomes(browser, "EOS Data Gateway: Browse Completed"));
    enlarge->setChecked(true);
    EXPECT_EQ(browser.Window()->windowTitle(), "EOS Data Gateway: Browse Completed");

    browser.Window()->close();
    EXPECT_FALSE(enlarge->isChecked());
    EXPECT_EQ(browser.Window(), nullptr);
}

} // namespace
