// An Earthdata-style login round trip against a local server under two host
// names: the image host sends a browser without its session cookie to the
// login host, which asks for the ~/.netrc login and sends it back with a
// cookie. The login host's Authorization must never reach the image host.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/CurlFetcher.h"
#include "state/StepError.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace {

using namespace std::chrono_literals;

const std::string kJpeg = sg::test::MakeTestJpeg(32, 32);
const std::string kBasic = "Basic YWxpY2U6czNjcmV0";  // alice:s3cret

struct Seen {
    std::string host;
    std::string path;
    std::string authorization;  // "" when none
    std::string cookie;
};

class TwoHostServer {
public:
    TwoHostServer() {
        server_.Get(R"(/granule/(\w+)\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            if (req.get_header_value("Cookie").find("session=ok") == std::string::npos) {
                res.set_redirect(Origin("urs") + "/oauth/authorize?back=" + req.matches[1].str());
                return;
            }
            res.set_content(kJpeg, "image/jpeg");
        });
        server_.Get("/oauth/authorize", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            if (req.get_header_value("Authorization") != kBasic) {
                res.status = 401;
                res.set_header("WWW-Authenticate", "Basic realm=\"Earthdata Login\"");
                res.set_content("sign in", "text/plain");
                return;
            }
            res.set_redirect(Origin("img") + "/callback?back=" + req.get_param_value("back"));
        });
        server_.Get("/callback", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            res.set_header("Set-Cookie", "session=ok; Path=/");
            res.set_redirect("/granule/" + req.get_param_value("back") + ".jpg");
        });
        server_.Get("/to-ftp", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            res.set_redirect("ftp://img.localhost/x.jpg");
        });
        server_.Get(R"(/loop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1].str()) + 1));
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~TwoHostServer() {
        server_.stop();
        thread_.join();
    }
    std::string Origin(const std::string& name) const {
        return "http://" + name + ".localhost:" + std::to_string(port_);
    }
    std::vector<Seen> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

private:
    void Note(const httplib::Request& req) {
        std::string host = req.get_header_value("Host");
        host = host.substr(0, host.find(':'));
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back({host, req.path, req.get_header_value("Authorization"), req.get_header_value("Cookie")});
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

class LoginRedirect : public ::testing::Test {
protected:
    sg::net::CurlFetcher Fetcher(const std::string& netrc) {
        dir.write("netrc", netrc);
        sg::net::CurlFetcherOptions options;
        options.connectTimeout = 2s;
        options.requestTimeout = 5s;
        options.netrcFile = dir.file("netrc");
        return sg::net::CurlFetcher(options);
    }
    sg::download::HttpAnswer Get(sg::net::CurlFetcher& fetcher, const std::string& address) {
        return fetcher.Send(sg::download::HttpRequest{address, "GET", "", true});
    }
    sg::test::TempDir dir;
    TwoHostServer server;
};

TEST_F(LoginRedirect, TheLoginGoesToTheLoginHostAloneAndTheCookieServesTheRun) {
    // Both hosts in the file: the image host's entry must not stand in for the login's.
    auto fetcher = Fetcher("machine urs.localhost login alice password s3cret\n");
    const sg::download::HttpAnswer first = Get(fetcher, server.Origin("img") + "/granule/a.jpg");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, kJpeg);
    EXPECT_EQ(first.contentType, "image/jpeg");
    EXPECT_EQ(first.address, server.Origin("img") + "/granule/a.jpg");

    std::vector<Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 4u);
    const char* hosts[] = {"img.localhost", "urs.localhost", "img.localhost", "img.localhost"};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].host, hosts[i]) << i;
        if (seen[i].host == "img.localhost") {
            EXPECT_EQ(seen[i].authorization, "") << i << " " << seen[i].path;
        }
    }
    EXPECT_EQ(seen[1].authorization, kBasic);
    EXPECT_EQ(seen[3].cookie, "session=ok");

    // The cookie of the run goes with the next image: no trip to the login host.
    const sg::download::HttpAnswer second = Get(fetcher, server.Origin("img") + "/granule/b.jpg");
    EXPECT_EQ(second.status, 200);
    seen = server.Requests();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].path, "/granule/b.jpg");
    EXPECT_EQ(seen[4].authorization, "");
    // Kept in memory only: no cookie file beside the netrc or anywhere of the test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

    // Another fetcher of the same run shares the cookies; one of its own does not.
    sg::net::CurlFetcherOptions options = fetcher.Options();
    sg::net::CurlFetcher sharing(options, fetcher.Cookies());
    EXPECT_EQ(Get(sharing, server.Origin("img") + "/granule/c.jpg").status, 200);
    EXPECT_EQ(server.Requests().size(), 6u);
}

TEST_F(LoginRedirect, WithoutALoginForTheLoginHostThe401IsTheAnswer) {
    auto fetcher = Fetcher("machine img.localhost login bob password other\n");
    const sg::download::HttpAnswer answer = Get(fetcher, server.Origin("img") + "/granule/a.jpg");
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.address.rfind(server.Origin("urs") + "/oauth/authorize", 0), 0u) << answer.address;
    const std::vector<Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].authorization, "");  // the image host's login stays home
}

TEST_F(LoginRedirect, RedirectsToOtherSchemesAndEndlessOnesFail) {
    auto fetcher = Fetcher("");
    std::string failure;
    try {
        Get(fetcher, server.Origin("img") + "/to-ftp");
    } catch (const sg::StepError& e) {
        failure = e.what();
    }
    EXPECT_NE(failure.find("a redirect to ftp://img.localhost/x.jpg was refused"), std::string::npos) << failure;
    failure.clear();
    try {
        Get(fetcher, server.Origin("img") + "/loop/0");
    } catch (const sg::StepError& e) {
        failure = e.what();
    }
    EXPECT_NE(failure.find("more than 10 redirects"), std::string::npos) << failure;
    // The first request and ten hops; no eleventh.
    EXPECT_EQ(server.Requests().size(), 1u + 11u);
}

} // namespace
