// The browser without a browser engine against a local HTTP server on 127.0.0.1:
// titles read from the documents, the Basic challenge answered as a browser
// answers it, and the pages a browser shows when a load fails.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download/Browser.h"
#include "net/CurlFetcher.h"
#include "net/FetchingBrowser.h"
#include "state/StepError.h"

namespace {

using namespace std::chrono_literals;

const std::string kUser = "scene";
const std::string kPassword = "pa55word";
const std::string kBasicLogin = "Basic c2NlbmU6cGE1NXdvcmQ=";  // scene:pa55word
const std::string kSignInTitle = "EOS Data Gateway: EOS Data Gateway Sign-in";
const std::string kProductTitle = "EOS Data Gateway: Browse Product";

std::string Page(const std::string& title) { return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY>x</BODY></HTML>"; }

class PageServer {
public:
    PageServer() {
        server_.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Page("A page"), "text/html");
        });
        server_.Get("/untitled", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>no title here</body></html>", "text/html");
        });
        server_.Get("/browse", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string auth = Record(req);
            if (auth != kBasicLogin) {
                res.status = 401;
                res.set_header("WWW-Authenticate", "Basic realm=\"EOS Data Gateway\"");
                res.set_content(Page(kSignInTitle), "text/html");
                return;
            }
            res.set_content(Page(kProductTitle), "text/html");
        });
        server_.Get("/digest", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = 401;
            res.set_header("WWW-Authenticate", "Digest realm=\"x\", nonce=\"abc\"");
            res.set_content(Page(kSignInTitle), "text/html");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(Page("404 Not Found"), "text/html");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get("/long", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Page("Long page") + std::string(300000, 'z'), "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path, const std::string& userinfo = "") const {
        return "http://" + userinfo + "127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }
    // The Authorization header of each request to the protected pages ("" for none).
    std::vector<std::string> Authorizations() {
        std::lock_guard<std::mutex> lock(mutex_);
        return authorizations_;
    }

private:
    std::string Record(const httplib::Request& req) {
        const std::string auth = req.get_header_value("Authorization");
        std::lock_guard<std::mutex> lock(mutex_);
        authorizations_.push_back(auth);
        return auth;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> authorizations_;
};

// A loopback port that nothing listens on.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class FetchingBrowserTest : public ::testing::Test {
protected:
    PageServer server;
    sg::net::CurlFetcher fetcher;
    sg::net::FetchingBrowser browser{fetcher};
};

TEST_F(FetchingBrowserTest, ShowsNoDocumentUntilTheFirstNavigationThenThePagesOwnTitle) {
    EXPECT_EQ(browser.Title(), std::nullopt);
    browser.Navigate(server.Url("/page"));
    EXPECT_EQ(browser.Title(), "A page");
    EXPECT_FALSE(browser.Busy());  // the load ended within the navigation
    browser.Stop();
    browser.SetCaption("A page");
    EXPECT_EQ(browser.Title(), "A page");
}

TEST_F(FetchingBrowserTest, BasicChallengeIsAnsweredWithTheUserAndPasswordOfTheAddress) {
    browser.Navigate(server.Url("/browse?granule=1", kUser + ":" + kPassword + "@"));
    EXPECT_EQ(browser.Title(), kProductTitle);
    // As a browser: first without credentials, then in answer to the challenge.
    EXPECT_EQ(server.Authorizations(),
              (std::vector<std::string>{"", kBasicLogin}));
}

// Once the run names the login's gateway, a look-alike host (same address,
// another name) or another port asks in vain: no credentials go with the answer.
TEST_F(FetchingBrowserTest, BasicChallengeIsAnsweredOnlyForTheLoginsGateway) {
    const std::string port = std::to_string(server.Port());
    browser.SetLoginScope(sg::download::LoginScope{"127.0.0.1:" + port, "http://"});
    const std::string login = kUser + ":" + kPassword + "@";
    browser.Navigate("http://" + login + "edc.look-alike.localhost:" + port + "/browse?granule=1");
    EXPECT_EQ(browser.Title(), kSignInTitle);
    browser.SetLoginScope(sg::download::LoginScope{"127.0.0.1:1" + port, "http://"});
    browser.Navigate(server.Url("/browse?granule=1", login));
    EXPECT_EQ(browser.Title(), kSignInTitle);
    for (const std::string& auth : server.Authorizations()) EXPECT_EQ(auth, "");

    browser.SetLoginScope(sg::download::LoginScope{"127.0.0.1:" + port, "http://"});
    browser.Navigate(server.Url("/browse?granule=1", login));
    EXPECT_EQ(browser.Title(), kProductTitle);
    EXPECT_EQ(server.Authorizations().back(), kBasicLogin);
}

TEST_F(FetchingBrowserTest, TurnedDownChallengeShowsTheGatewaysSignInPage) {
    browser.Navigate(server.Url("/browse", kUser + ":wrong@"));
    EXPECT_EQ(browser.Title(), kSignInTitle);
    EXPECT_EQ(server.Authorizations().size(), 2u);  // asked once, never again with the same credentials

    browser.Navigate(server.Url("/browse"));  // no credentials to answer with
    EXPECT_EQ(browser.Title(), kSignInTitle);
    EXPECT_EQ(server.Authorizations().size(), 3u);
}

TEST_F(FetchingBrowserTest, OnlyABasicChallengeGetsTheCredentials) {
    browser.Navigate(server.Url("/digest", kUser + ":" + kPassword + "@"));
    EXPECT_EQ(browser.Title(), kSignInTitle);
    for (const std::string& auth : server.Authorizations()) EXPECT_EQ(auth, "");
}

TEST_F(FetchingBrowserTest, UnreachableServerShowsServerNotFoundUntilAPageLoads) {
    browser.Navigate("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    EXPECT_EQ(browser.Title(), sg::download::kServerNotFoundTitle);
    browser.Navigate(server.Url("/page"));
    EXPECT_EQ(browser.Title(), "A page");
}

// A secure server on 127.0.0.1 with the test authority's certificate.
class SecurePageServer {
public:
    SecurePageServer() : server_(Tls("server.pem").c_str(), Tls("server.key").c_str()) {
        server_.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Page("A secure page"), "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SecurePageServer() {
        server_.stop();
        thread_.join();
    }
    static std::string Tls(const std::string& file) { return std::string(SG_FIXTURES_DIR) + "/tls/" + file; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/page"; }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
};

// Each way a secure connection cannot be set up, with the trusted
// certificates named, so that what the machine has installed plays no part.
struct SecureCase {
    const char* name;
    bool plainServer;  // the address leads to the plain HTTP server instead
    std::string caBundle;
};
void PrintTo(const SecureCase& c, std::ostream* os) { *os << c.name; }

class SecureConnection : public ::testing::TestWithParam<SecureCase> {
protected:
    PageServer plain;
    SecurePageServer secure;
};

TEST_P(SecureConnection, ThatCannotBeSetUpShowsServerNotFound) {
    const SecureCase& c = GetParam();
    sg::net::CurlFetcherOptions options;
    options.caBundle = c.caBundle;
    sg::net::CurlFetcher fetcher(options);
    sg::net::FetchingBrowser browser(fetcher);
    browser.Navigate(c.plainServer ? "https://127.0.0.1:" + std::to_string(plain.Port()) + "/page" : secure.Url());
    EXPECT_EQ(browser.Title(), sg::download::kServerNotFoundTitle);

    // With the authority that vouches for the server, the same fetcher gets the page.
    sg::net::CurlFetcherOptions trusting;
    trusting.caBundle = SecurePageServer::Tls("trusted-ca.pem");
    sg::net::CurlFetcher trustingFetcher(trusting);
    sg::net::FetchingBrowser trustingBrowser(trustingFetcher);
    trustingBrowser.Navigate(secure.Url());
    EXPECT_EQ(trustingBrowser.Title(), "A secure page");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SecureConnection,
    ::testing::Values(
        // The handshake meets a plain HTTP server.
        SecureCase{"ServerWithoutTls", true, SecurePageServer::Tls("trusted-ca.pem")},
        // The server's certificate comes from an authority not trusted.
        SecureCase{"CertificateNotVouchedFor", false, SecurePageServer::Tls("stranger-ca.pem")},
        // No trusted certificates to check it against: none installed ...
        SecureCase{"MissingCaBundle", false, "/nonexistent/ca-certificates.crt"},
        // ... or a file that holds none.
        SecureCase{"CaBundleWithoutCertificates", false, SecurePageServer::Tls("README.md")}),
    [](const ::testing::TestParamInfo<SecureCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(FetchingBrowserTest, ServerThatAnswersSlowerThanTheTimeOutCountsAsUnreachable) {
    // A listener that never answers: the connection is made, no reply comes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    sg::net::CurlFetcherOptions options;
    options.requestTimeout = 300ms;
    sg::net::CurlFetcher quick(options);
    sg::net::FetchingBrowser impatient(quick);
    impatient.Navigate("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    EXPECT_EQ(impatient.Title(), sg::download::kServerNotFoundTitle);
    ::close(fd);
}

TEST_F(FetchingBrowserTest, ErrorStatusShowsTheServersOwnPage) {
    browser.Navigate(server.Url("/missing"));
    EXPECT_EQ(browser.Title(), "404 Not Found");
}

TEST_F(FetchingBrowserTest, PageWithoutTitleShowsItsAddressWithoutSchemeAndCredentials) {
    browser.Navigate(server.Url("/untitled?m=1", kUser + ":" + kPassword + "@"));
    EXPECT_EQ(browser.Title(), "127.0.0.1:" + std::to_string(server.Port()) + "/untitled?m=1");
}

TEST_F(FetchingBrowserTest, OtherFailedLoadShowsTheHostName) {
    browser.Navigate(server.Url("/to-file"));  // a redirect out of http and https is refused
    EXPECT_EQ(browser.Title(), "127.0.0.1");
}

TEST_F(FetchingBrowserTest, AddressWithoutSchemeIsRefusedWithoutItsPassword) {
    browser.Navigate(server.Url("/page"));
    try {
        browser.Navigate(kUser + ":" + kPassword + "@landsat7.usgs.gov/");
        FAIL() << "navigated to an address without a scheme";
    } catch (const sg::StepError& e) {
        EXPECT_EQ(std::string(e.what()).find(kPassword), std::string::npos) << e.what();
    }
    EXPECT_EQ(browser.Title(), "A page");  // the page shown stays
}

TEST_F(FetchingBrowserTest, LongDocumentIsReadUpToTheKeptPart) {
    sg::net::CurlFetcherOptions options;
    options.maxPageBytes = 1000;
    sg::net::CurlFetcher small(options);
    const sg::net::PageReply reply = small.LoadPage(server.Url("/long"), sg::net::kFetchingBrowserAgent);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.document.size(), 1000u);
    sg::net::FetchingBrowser reader(small);
    reader.Navigate(server.Url("/long"));
    EXPECT_EQ(reader.Title(), "Long page");
}

TEST_F(FetchingBrowserTest, UrlFetcherStillSendsTheCredentialsWithItsFirstRequest) {
    // The page fetch of an item does not wait for a challenge.
    EXPECT_NO_THROW(fetcher.FetchText(server.Url("/browse", kUser + ":" + kPassword + "@")));
    EXPECT_EQ(server.Authorizations().size(), 1u);
}

} // namespace
