/*
 * Runs an HTTP server on its own thread while the test drives a browser on another, and lets the
 * test steer and inspect what the server does. Handlers record what they saw in fields guarded by
 * one mutex, and the test polls those through locked accessors. The slow page parks its handler on
 * a condition variable until the test or the destructor wakes it. A second type holds a port that
 * refuses connections, for the case where no server answers.
 */
#pragma once
// A small HTTP server on loopback for the embedded browser: titled pages, an
// error status with its own page, a page behind Basic sign-in, a slow page
// held back until the test releases it, and a port on which nothing listens.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sg::test {

inline std::string TitledPage(const std::string& title) {
    return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p></body></html>";
}

class LocalServer {
public:
    LocalServer() {
        server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(TitledPage("Home Page"), "text/html; charset=utf-8");
        });
        server_.Get("/page/(.*)", [](const httplib::Request& req, httplib::Response& res) {
            // The captured rest of the path becomes the title, so "/page/Scene List" is titled
            // "Scene List". It goes into the HTML unescaped.
            res.set_content(TitledPage(req.matches[1]), "text/html; charset=utf-8");
        });
        server_.Get("/cyrillic", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(TitledPage("Страница шлюза"), "text/html; charset=utf-8");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(TitledPage("No Such Scene"), "text/html; charset=utf-8");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            slowRequested_ = true;
            // Waiting gives up the mutex, so the test can still poll the flags and set the
            // release. The 120 seconds bound a forgotten release; the page is then answered
            // anyway. The release flag is not reset, so later requests are answered at once.
            slowChanged_.wait_for(lock, std::chrono::seconds(120), [this] { return slowReleased_ || stopping_; });
            res.set_content(TitledPage("Slow Page"), "text/html; charset=utf-8");
            slowAnswered_ = true;
        });
        server_.Get("/signin", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string auth = req.get_header_value("Authorization");
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the check, so refused attempts count too; a request without the
                // header adds an empty string.
                authorizations_.push_back(auth);
            }
            if (auth == expectedAuthorization) {
                res.set_content(TitledPage("Signed In"), "text/html; charset=utf-8");
                return;
            }
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"gateway\"");
            res.set_content(TitledPage("Sign-in Needed"), "text/html; charset=utf-8");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection holds up the stop
        // Binding happens before the thread starts, so the port number is already known when the
        // constructor returns and Url can use it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, hence the thread; the constructor
        // then waits until the server is running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LocalServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex so that a slow handler between testing its condition and going
            // to sleep cannot miss the wake-up. The order matters: a handler still waiting would
            // hold up the join.
            stopping_ = true;
        }
        slowChanged_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string UrlWithUser(const std::string& userInfo, const std::string& path) const {
        return "http://" + userInfo + "@127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> Authorizations() {
        std::lock_guard<std::mutex> lock(mutex_);
        return authorizations_;
    }
    // "/slow" has been asked for; it answers once released.
    bool SlowRequested() {
        std::lock_guard<std::mutex> lock(mutex_);
        return slowRequested_;
    }
    void ReleaseSlow() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slowReleased_ = true;
        }
        slowChanged_.notify_all();
    }
    bool SlowAnswered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return slowAnswered_;
    }

    // Compared with the whole header value, scheme included. Set it before the first sign-in
    // request, since the handler reads it without the lock.
    std::string expectedAuthorization;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable slowChanged_;
    bool slowRequested_ = false;
    bool slowReleased_ = false;
    bool slowAnswered_ = false;
    bool stopping_ = false;
    std::vector<std::string> authorizations_;
};

// A loopback port that is bound but not listening: connections are refused.
class RefusingPort {
public:
    RefusingPort() {
        // The socket stays open for the object's life, so the port remains taken and no other
        // program can start answering on it.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // The address was bound with port 0, which lets the system pick a free one; getsockname
        // reads back which it was.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace sg::test
