#pragma once
// Test doubles of the batch: the browser, the URL fetcher, the preview window,
// and a window and an event loop that write what happens into one ordered trace.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "download/Browser.h"
#include "download/PreviewWindowPort.h"
#include "download/UrlFetcher.h"
#include "state/StepError.h"
#include "support/FakeEventLoop.h"
#include "support/FakeBatchWindow.h"

namespace sg::test {

using Trace = std::vector<std::string>;

// WaitSeconds reads the clock, then pumps and reads it again until the time is
// up; such a run of "clock" and "pump" entries becomes one "wait N" (N pumps,
// one second each). Pumps of the polls stand alone.
inline Trace CollapseWaits(const Trace& raw) {
    Trace out;
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] != "clock") {
            out.push_back(raw[i++]);
            continue;
        }
        std::size_t j = i + 1;
        int pumps = 0;
        for (;;) {
            if (j < raw.size() && raw[j] == "clock") {
                ++j;
            } else if (j + 1 < raw.size() && raw[j] == "pump" && raw[j + 1] == "clock") {
                ++pumps;
                j += 2;
            } else {
                break;
            }
        }
        out.push_back("wait " + std::to_string(pumps));
        i = j;
    }
    return out;
}

class TracingLoop : public FakeEventLoop {
public:
    explicit TracingLoop(Trace& trace) : trace_(trace) {}
    void Pump() override {
        trace_.push_back("pump");
        FakeEventLoop::Pump();
    }
    void Pause(int milliseconds) override {
        trace_.push_back("pause " + std::to_string(milliseconds));
        FakeEventLoop::Pause(milliseconds);
    }
    std::int64_t NowSeconds() override {
        trace_.push_back("clock");
        return FakeEventLoop::NowSeconds();
    }

private:
    Trace& trace_;
};

class TracingWindow : public FakeBatchWindow {
public:
    explicit TracingWindow(Trace& trace) : trace_(trace) {}
    void SetWarningVisible(bool visible) override {
        trace_.push_back(visible ? "warn:on" : "warn:off");
        FakeBatchWindow::SetWarningVisible(visible);
    }
    void SetStatusText(int panel, const std::string& text) override {
        trace_.push_back("status" + std::to_string(panel) + ":" + text);
        FakeBatchWindow::SetStatusText(panel, text);
    }
    sg::MsgAnswer Message(const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                          sg::MsgAnswer defaultAnswer) override {
        trace_.push_back("msg:" + text);
        return FakeBatchWindow::Message(text, icon, buttons, defaultAnswer);
    }

private:
    Trace& trace_;
};

inline constexpr const char* kThrowTitle = "<throw>";

// Gives the scripted titles one per read: nullopt is a failed read (no
// document), kThrowTitle a read that throws. When the script is used up the
// reads fail.
class FakeBrowser : public sg::download::Browser {
public:
    explicit FakeBrowser(Trace& trace) : trace_(trace) {}

    bool Busy() override {
        ++busyCalls;
        trace_.push_back("busy");
        if (busyFailures.count(busyCalls)) throw sg::StepError("busy test failed");
        return busy;
    }
    void Stop() override { trace_.push_back("stop"); }
    void Navigate(const std::string& address) override {
        ++navigateCalls;
        trace_.push_back("nav:" + address);
        if (navigateFailures.count(navigateCalls)) throw sg::StepError("navigation failed");
    }
    std::optional<std::string> Title() override {
        if (titles.empty()) {
            trace_.push_back("title:-");
            return std::nullopt;
        }
        std::optional<std::string> t = titles.front();
        titles.pop_front();
        trace_.push_back("title:" + (t ? *t : std::string("-")));
        if (t && *t == kThrowTitle) throw sg::StepError("no document");
        return t;
    }
    void SetCaption(const std::string& text) override {
        trace_.push_back("caption:" + text);
        caption = text;
    }

    std::deque<std::optional<std::string>> titles;
    bool busy = false;
    int busyCalls = 0;
    int navigateCalls = 0;
    std::set<int> busyFailures;      // call numbers (from 1) that throw
    std::set<int> navigateFailures;  // call numbers (from 1) that throw
    std::string caption;

private:
    Trace& trace_;
};

// Pages by address (a default page with an image line otherwise) and images by
// link (JPEG signature followed by the link otherwise).
class FakeFetcher : public sg::download::UrlFetcher {
public:
    explicit FakeFetcher(Trace& trace) : trace_(trace) {}

    std::string FetchText(const std::string& address) override {
        trace_.push_back("fetch-text:" + address);
        if (textFailures.count(address)) throw sg::StepError("page fetch failed");
        auto it = pages.find(address);
        if (it != pages.end()) return it->second;
        return DefaultPage(address);
    }
    std::string FetchImage(const std::string& address) override {
        trace_.push_back("fetch-image:" + address);
        if (onFetchImage) onFetchImage(address);
        if (imageFailures.count(address)) throw sg::StepError("image fetch failed");
        if (imageRefusals.count(address)) throw sg::download::ImageRefused("the image is too large");
        auto it = images.find(address);
        if (it != images.end()) return it->second;
        return DefaultImage(address);
    }
    void CancelTransfer() override { trace_.push_back("cancel"); }

    // The image line names the image after the last character of the address.
    static std::string DefaultPage(const std::string& address) {
        return "<html>\r\n<title>EOS Data Gateway: Browse Product</title>\r\n"
               "<IMG SRC=\"./imswww-usr/browse/img" + address.substr(address.size() - 1) +
               ".jpg\">\r\n</html>\r\n";
    }
    static std::string DefaultImage(const std::string& link) { return std::string("\xFF\xD8\xFF", 3) + link; }

    std::map<std::string, std::string> pages;
    std::map<std::string, std::string> images;
    std::set<std::string> textFailures;
    std::set<std::string> imageFailures;
    std::set<std::string> imageRefusals;  // refused as beyond the limits of an image
    std::function<void(const std::string&)> onFetchImage;  // runs inside every image fetch, with its link

private:
    Trace& trace_;
};

// Loads a picture the way the real window does: a missing or empty file fails.
class FakePreview : public sg::download::PreviewWindowPort {
public:
    explicit FakePreview(Trace& trace) : trace_(trace) {}
    void ShowPreview() override { trace_.push_back("preview-show"); }
    void SetPreviewPicture(const std::string& path) override {
        trace_.push_back("preview-picture:" + path);
        std::error_code ec;
        if (failAlways || !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0) {
            throw sg::StepError("Cannot load the picture " + path);
        }
    }
    bool failAlways = false;

private:
    Trace& trace_;
};

} // namespace sg::test
