// The URL fetcher against a local HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "net/CurlFetcher.h"
#include "state/StepError.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace {

using namespace std::chrono_literals;

// Shared by the image routes, which serve it whole or altered, and by the tests that compare the
// fetched bytes with it.
const std::string kJpeg = sg::test::MakeTestJpeg();
// The expected header in the netrc test is written out for this value, so the two must change
// together.
const std::string kSecret = "s3cretPw";

// A web server on a free loopback port whose routes each provoke one behaviour of the fetcher. The
// constructor registers the routes before the server thread starts; the handlers then run on the
// server's threads, which is why the flags they share with the test are atomic.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>\r\nhello page\n</html>", "text/html");
        });
        server_.Get("/image", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kJpeg, "image/jpeg");
        });
        // Dropping three bytes removes the two-byte end marker and the last byte before it.
        server_.Get("/image-cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kJpeg.substr(0, kJpeg.size() - 3), "image/jpeg");
        });
        server_.Get("/image-padded", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kJpeg + std::string(64, '\0'), "image/jpeg");
        });
        // The header claims 12000 x 12000 pixels, which is 144 megapixels.
        server_.Get("/image-huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(sg::test::ClaimingJpeg(12000, 12000, true), "image/jpeg");
        });
        server_.Get("/image-crlf", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kJpeg + "\r\n", "image/jpeg");
        });
        server_.Get("/image-corrupt", [](const httplib::Request&, httplib::Response& res) {
            std::string corrupt = kJpeg;  // an end-of-image marker inside the compressed data
            // FF DA opens the scan. Going 40 bytes further passes the scan header, so the early
            // end marker lands in the image data, while the length of the file stays the same.
            corrupt.replace(kJpeg.find("\xFF\xDA") + 40, 2, "\xFF\xD9");
            res.set_content(corrupt, "image/jpeg");
        });
        // Answers with the Authorization header it received, or "none", so a test can read from
        // the body what the fetcher sent.
        server_.Get("/auth-echo", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string value =
                req.has_header("Authorization") ? req.get_header_value("Authorization") : std::string("none");
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lastAuthorization_ = value;
            }
            res.set_content(value, "text/plain");
        });
        server_.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_header("Retry-After", "7");
            res.set_content("busy", "text/plain");
        });
        // The body reports the content type and body of the request. The answer carries a
        // different type of its own, so the two can't be mistaken for each other.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "application/geo+json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            // The page contains the bytes a JPEG begins with, so a check of the content alone
            // could be misled; the status has to decide.
            res.set_content("<html><title>Not Found</title>\xFF\xD8\xFF</html>", "text/html");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("<html>Internal error</html>", "text/html");
        });
        server_.Get("/notjpeg", [](const httplib::Request&, httplib::Response& res) {
            // The declared type claims an image and the status is 200, so only the body shows that
            // it is none.
            res.set_content("<html>an error page served as 200</html>", "image/jpeg");
        });
        server_.Get("/to-same", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/auth-echo");
        });
        server_.Get("/to-other", [this](const httplib::Request&, httplib::Response& res) {
            // Same server and port under another host name, so the host name is all that differs
            // for the login.
            res.set_redirect("http://sg.localhost:" + std::to_string(port_) + "/auth-echo");
        });
        server_.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/text");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'b'), "text/plain");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // A chunked answer declares no length, so a size limit can't act before the bytes
            // arrive. The offset counts the bytes already sent; ten chunks of 500 make the 5000.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 5000) {
                    sink.done();
                    return true;
                }
                const std::string chunk(500, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Answers after 30 s (or when the server stops): far later than any
        // time-out a test sets, however slowly the test runs.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // The wait is cut into slices of 20 ms so that the handler notices a stopping server
            // soon instead of holding up its end.
            for (int i = 0; i < 1500 && !stopping_; ++i) std::this_thread::sleep_for(20ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // Sends one byte every 20 ms and never reports that it is done, so the transfer ends
            // only by a cancel, a time-out or the server stopping.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                // Set before the first byte goes out, so a waiting test learns that the request
                // has reached the server.
                trickling_ = true;
                // Returning false breaks the answer off; without it this handler would keep
                // running while the server shuts down.
                if (stopping_) return false;
                std::this_thread::sleep_for(20ms);
                return sink.write("x", 1);
            });
        });
        // The port is fixed before the server thread starts, so the redirect handlers and Url()
        // can read it without a lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server stops, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server whose accept loop runs.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // The flag comes first so that the stalling and trickling handlers leave their loops;
        // otherwise the join below could wait for them.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    // The user info is put in as given and must bring its own "@", as in "user:pw@".
    std::string Url(const std::string& path, const std::string& userinfo = "") const {
        return "http://" + userinfo + "127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }
    // True once "/trickle" has begun to answer.
    bool Trickling() const { return trickling_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> trickling_{false};
    std::mutex mutex_;
    std::string lastAuthorization_;
};

// Each test gets a new server and fetcher, so neither a login scope nor a cancel carries over to
// the next test.
class CurlFetcherTest : public ::testing::Test {
protected:
    // Limits long enough for a local server, yet short enough that a hanging fetch fails the test
    // soon.
    static sg::net::CurlFetcherOptions Quick() {
        sg::net::CurlFetcherOptions o;
        o.connectTimeout = 2s;
        o.requestTimeout = 5s;
        return o;
    }
    // The message of the StepError the call throws ("" when it throws none).
    template <typename Call>
    static std::string FailureOf(Call&& call) {
        // Only StepError is turned into text; another kind of exception passes through and fails
        // the test.
        try {
            call();
        } catch (const sg::StepError& e) {
            return e.what();
        }
        return "";
    }

    // Declared before the fetcher, so it is destroyed after it and outlives the fetcher's use of
    // it.
    LocalServer server;
    sg::net::CurlFetcher fetcher{Quick()};
};

TEST_F(CurlFetcherTest, FetchesTextAsSent) {
    // The mix of CRLF and bare LF must survive: text is handed on without changing its line ends.
    EXPECT_EQ(fetcher.FetchText(server.Url("/text")), "<html>\r\nhello page\n</html>");
}

TEST_F(CurlFetcherTest, FetchesImageByteExact) {
    EXPECT_EQ(fetcher.FetchImage(server.Url("/image")), kJpeg);
}

TEST_F(CurlFetcherTest, ImageThatDoesNotDecodeWholeFails) {
    // Cut short or corrupt: either would be saved as a damaged image that a
    // later run skips as present.
    for (const char* path : {"/image-cut", "/image-corrupt"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(FailureOf([&] { fetcher.FetchImage(server.Url(path)); }).find("not a whole JPEG image"),
                  std::string::npos);
    }
}

TEST_F(CurlFetcherTest, ImageBeyondTheLimitsIsRefusedNamingItsSize) {
    try {
        fetcher.FetchImage(server.Url("/image-huge"));
        // Reached only when no exception came; without it a fetch that accepts the image would
        // pass the test.
        ADD_FAILURE() << "the image was taken";
    } catch (const sg::download::ImageRefused& e) {
        EXPECT_NE(std::string(e.what()).find("is refused: the image is 12000 x 12000 pixels (144.0 megapixels)"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(CurlFetcherTest, ImageWithBytesAfterItsEndIsKeptAsFetched) {
    // Bytes after the end marker are neither an error nor trimmed away: the result equals what was
    // sent, including the extra line end or the 64 zero bytes.
    EXPECT_EQ(fetcher.FetchImage(server.Url("/image-crlf")), kJpeg + "\r\n");
    EXPECT_EQ(fetcher.FetchImage(server.Url("/image-padded")), kJpeg + std::string(64, '\0'));
}

TEST_F(CurlFetcherTest, SendGivesEveryStatusWithItsHeadersAndPostsJson) {
    // Unlike FetchText and FetchImage, Send returns an error status as an answer and leaves the
    // decision to the caller.
    sg::download::HttpAnswer answer = fetcher.Send(sg::download::HttpRequest{server.Url("/busy")});
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.body, "busy");
    EXPECT_EQ(answer.retryAfter, "7");
    EXPECT_EQ(answer.contentType, "text/plain");
    answer = fetcher.Send(sg::download::HttpRequest{server.Url("/missing")});
    EXPECT_EQ(answer.status, 404);
    // The earlier answer carried "7", so the empty value also shows that nothing is kept from one
    // request to the next.
    EXPECT_EQ(answer.retryAfter, "");
    answer = fetcher.Send(sg::download::HttpRequest{server.Url("/echo"), "POST", R"({"limit":2})"});
    EXPECT_EQ(answer.status, 200);
    // The test names no content type; the JSON type in the echo was added by the fetcher.
    EXPECT_EQ(answer.body, R"(application/json|{"limit":2})");
    EXPECT_EQ(answer.contentType, "application/geo+json");
    // A method other than the GET and POST used above is refused with an exception, not sent on.
    EXPECT_THROW(fetcher.Send(sg::download::HttpRequest{server.Url("/echo"), "PUT"}), sg::StepError);
}

TEST_F(CurlFetcherTest, NetrcLoginGoesToItsOwnHostOnly) {
    sg::test::TempDir home;
    home.write(".netrc", "machine 127.0.0.1 login netuser password " + kSecret + "\n");
    const char* saved = std::getenv("HOME");
    // A copy is needed because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string before = saved ? saved : "";
    ::setenv("HOME", home.path().c_str(), 1);
    const std::string basic = "Basic bmV0dXNlcjpzM2NyZXRQdw==";  // netuser:s3cretPw
    sg::download::HttpRequest request{server.Url("/auth-echo")};
    EXPECT_EQ(fetcher.Send(request).body, "none");  // not asked for
    request.useNetrc = true;
    EXPECT_EQ(fetcher.Send(request).body, basic);
    // A redirect to another host name of the same server gets none of it.
    request.address = server.Url("/to-other");
    EXPECT_EQ(fetcher.Send(request).body, "none");
    // The variable belongs to the whole process, so it is put back, or removed if it wasn't set,
    // before other tests run.
    if (saved) ::setenv("HOME", before.c_str(), 1);
    else ::unsetenv("HOME");
}

TEST_F(CurlFetcherTest, SendsCredentialsOfTheAddressAsBasic) {
    EXPECT_EQ(fetcher.FetchText(server.Url("/auth-echo", "user:pw@")), "Basic dXNlcjpwdw==");
    // The same fetcher asks again without a login, which shows that the earlier one isn't reused.
    EXPECT_EQ(fetcher.FetchText(server.Url("/auth-echo")), "none");
}

TEST_F(CurlFetcherTest, CredentialsGoOnlyToTheLoginsGateway) {
    const std::string port = std::to_string(server.Port());
    // The scope is compared with host and port together, and the fetch below gets its login
    // through because both match.
    fetcher.SetLoginScope(sg::download::LoginScope{"127.0.0.1:" + port, "http://"});
    EXPECT_EQ(fetcher.FetchText(server.Url("/auth-echo", "user:pw@")), "Basic dXNlcjpwdw==");
    // The login is withheld but the request still goes out: the fetch succeeds and the server sees
    // no header.
    EXPECT_EQ(fetcher.FetchText("http://user:pw@sg.localhost:" + port + "/auth-echo"), "none");
    // Without a port the scope means the default port of its scheme, which isn't the port of this
    // server, so the same address as above now loses its login.
    fetcher.SetLoginScope(sg::download::LoginScope{"127.0.0.1", "http://"});  // port 80
    EXPECT_EQ(fetcher.FetchText(server.Url("/auth-echo", "user:pw@")), "none");
    // An empty host matches no address, so the login isn't sent anywhere.
    fetcher.SetLoginScope(sg::download::LoginScope{"", "http://"});  // no gateway known
    EXPECT_EQ(fetcher.FetchText(server.Url("/auth-echo", "user:pw@")), "none");
}

TEST_F(CurlFetcherTest, FollowsRedirectsOnTheSameHostWithCredentials) {
    EXPECT_EQ(fetcher.FetchText(server.Url("/to-same", "user:pw@")), "Basic dXNlcjpwdw==");
}

TEST_F(CurlFetcherTest, CredentialsDoNotFollowARedirectToAnotherHost) {
    // The first request carries the login and the redirected one must not, although the same
    // server answers both.
    EXPECT_EQ(fetcher.FetchText(server.Url("/to-other", "user:pw@")), "none");
}

TEST_F(CurlFetcherTest, HttpErrorStatusIsAFailedFetch) {
    const struct {
        const char* path;
        const char* status;
    } cases[] = {{"/missing", "answered HTTP 404"}, {"/broken", "answered HTTP 500"}};
    // Text and image fetches both fail by the status, with the number in the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_NE(FailureOf([&] { fetcher.FetchText(server.Url(c.path)); }).find(c.status), std::string::npos);
        // Also when the error page happens to begin like a JPEG.
        EXPECT_NE(FailureOf([&] { fetcher.FetchImage(server.Url(c.path)); }).find(c.status), std::string::npos);
    }
}

TEST_F(CurlFetcherTest, BodyThatIsNotAJpegFailsOnlyAsAnImage) {
    // As text any body will do, so the same answer is fine here and fails only when an image is
    // asked for.
    EXPECT_EQ(fetcher.FetchText(server.Url("/notjpeg")), "<html>an error page served as 200</html>");
    EXPECT_NE(FailureOf([&] { fetcher.FetchImage(server.Url("/notjpeg")); }).find("not a JPEG image"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { fetcher.FetchImage(server.Url("/text")); }), "");
}

// The first address is a permitted one here, so the protocol has to be checked again for the
// target of a redirect.
TEST_F(CurlFetcherTest, RedirectToAnotherProtocolIsRefused) {
    for (const char* path : {"/to-ftp", "/to-file"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(FailureOf([&] { fetcher.FetchText(server.Url(path)); }), "");
    }
}

TEST_F(CurlFetcherTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // Refused although the address names a local file that curl could otherwise read.
    EXPECT_NE(FailureOf([&] { fetcher.FetchText("file:///etc/hostname"); }), "");
    EXPECT_NE(FailureOf([&] { fetcher.FetchText("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/text"); }),
              "");
}

TEST_F(CurlFetcherTest, EndlessRedirectsFail) {
    // The route redirects to itself, so the fetch ends only because the number of redirects is
    // limited.
    EXPECT_NE(FailureOf([&] { fetcher.FetchText(server.Url("/loop")); }), "");
}

TEST_F(CurlFetcherTest, StallingServerTimesOut) {
    sg::net::CurlFetcherOptions options = Quick();
    options.requestTimeout = 300ms;
    sg::net::CurlFetcher impatient(options);
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = FailureOf([&] { impatient.FetchText(server.Url("/stall")); });
    // The message names the address, so a reader can tell which fetch timed out.
    EXPECT_NE(failure.find("Fetching http://127.0.0.1:"), std::string::npos) << failure;
    // The limit lies between the time-out of 300 ms and the answer after 30 s, with room for a
    // slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);  // ended by the time-out, not by the answer
}

TEST_F(CurlFetcherTest, DocumentLargerThanTheCapFails) {
    sg::net::CurlFetcherOptions options = Quick();
    options.maxBodyBytes = 1000;
    sg::net::CurlFetcher capped(options);
    // One answer declares its 5000 bytes in advance and the other doesn't, so the cap of 1000 must
    // hold in both cases.
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(FailureOf([&] { capped.FetchText(server.Url(path)); }).find("larger than 1000 bytes"),
                  std::string::npos);
    }
    // The same documents arrive whole under the default cap, which shows that the failures above
    // came from the smaller one.
    EXPECT_EQ(fetcher.FetchText(server.Url("/big")).size(), 5000u);
    EXPECT_EQ(fetcher.FetchText(server.Url("/big-chunked")).size(), 5000u);
}

TEST_F(CurlFetcherTest, CancelEndsTheTransferInProgress) {
    // Cancelled once the answer is arriving: a cancel before the transfer
    // begins does nothing (below), and the answer itself never ends.
    std::atomic<bool> cancelled{false};
    // Needs no lock: the thread writes it and the test reads it only after the join.
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread canceller([&] {
        // Ends the wait if the route is never reached, so that the join can't hang the test run.
        const auto giveUp = std::chrono::steady_clock::now() + 60s;
        while (!server.Trickling() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(5ms);
        cancelledAt = std::chrono::steady_clock::now();
        fetcher.CancelTransfer();
        cancelled = true;
    });
    const std::string failure = FailureOf([&] { fetcher.FetchText(server.Url("/trickle")); });
    const auto ended = std::chrono::steady_clock::now();
    canceller.join();
    ASSERT_TRUE(cancelled);
    // The request time-out of 5 s would end this answer as well, so the message must show that the
    // cancel did it.
    EXPECT_NE(failure.find("cancelled"), std::string::npos) << failure;
    EXPECT_LT(ended - cancelledAt, 3s);
}

TEST_F(CurlFetcherTest, CancelWithoutATransferDoesNothing) {
    // The cancel isn't remembered: a fetch started afterwards runs normally.
    fetcher.CancelTransfer();
    EXPECT_EQ(fetcher.FetchText(server.Url("/text")), "<html>\r\nhello page\n</html>");
}

TEST_F(CurlFetcherTest, MessagesNeverCarryThePassword) {
    const std::string userinfo = "user:" + kSecret + "@";
    sg::net::CurlFetcherOptions options = Quick();
    // The short time-out is for the stalling route and the small cap for the big document; both
    // make their fetches fail quickly.
    options.requestTimeout = 300ms;
    options.maxBodyBytes = 1000;
    sg::net::CurlFetcher strict(options);

    // A port nobody listens on: bind one, then let it go.
    int closedPort = 0;
    {
        httplib::Server probe;
        closedPort = probe.bind_to_any_port("127.0.0.1");
    }
    const std::string refused = "http://" + userinfo + "127.0.0.1:" + std::to_string(closedPort) + "/x";

    // Each call fails in its own way: status, content, time-out, redirect protocol, size,
    // connection and malformed host. A message is built on each of these paths, and the login is
    // in each address.
    const std::string failures[] = {
        FailureOf([&] { strict.FetchText(server.Url("/missing", userinfo)); }),
        FailureOf([&] { strict.FetchImage(server.Url("/notjpeg", userinfo)); }),
        FailureOf([&] { strict.FetchText(server.Url("/stall", userinfo)); }),
        FailureOf([&] { strict.FetchText(server.Url("/to-ftp", userinfo)); }),
        FailureOf([&] { strict.FetchText(server.Url("/big", userinfo)); }),
        FailureOf([&] { strict.FetchText(refused); }),
        FailureOf([&] { strict.FetchText("http://" + userinfo + "bad host name/x"); }),
    };
    for (const std::string& failure : failures) {
        // Checked first because an empty message, from a fetch that didn't fail, would pass the
        // two searches below without proving anything.
        EXPECT_NE(failure, "");
        EXPECT_EQ(failure.find(kSecret), std::string::npos) << failure;
        // The user name has to be gone too, not just the password.
        EXPECT_EQ(failure.find("user:"), std::string::npos) << failure;
    }
}

} // namespace
