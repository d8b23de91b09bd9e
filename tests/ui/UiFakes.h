/*
 * Records what the window asks of its services and answers with what the test has set beforehand,
 * so no browser, network or dialog is needed. Calls and arguments pile up in public vectors in
 * call order, for the test to compare afterwards. The hooks run inside the call, after it is
 * recorded and before it answers. A hook can therefore still set the title, the Send answer or the
 * folder reply for that very call, or act as the user would in the middle of an operation.
 */
#pragma once
// Doubles of the main window's services: the browser window, the URL fetcher
// and the dialogs seam.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "download/UrlFetcher.h"
#include "state/StepError.h"
#include "webengine/BrowserHost.h"
#include "ui/dialogs/WindowDialogs.h"

namespace sg::test {

class FakeBrowserHost : public sg::webengine::BrowserHost {
public:
    // The comma operator logs the call first and then yields the flag, which changes only when the
    // test sets it.
    bool Busy() override { return record("Busy"), busy; }
    void Stop() override { record("Stop"); }
    void Navigate(const std::string& address) override {
        record("Navigate");
        navigated.push_back(address);
    }
    std::optional<std::string> Title() override {
        record("Title");
        if (onTitle) onTitle();
        return title;
    }
    void SetCaption(const std::string& text) override {
        record("SetCaption");
        caption = text;
    }
    void ShowWindow() override {
        record("ShowWindow");
        shown = true;
    }
    void HideWindow() override {
        record("HideWindow");
        shown = false;
    }
    void CloseWindow() override {
        // Runs the handler before returning, so the caller sees its effects at once. An empty
        // handler is skipped.
        record("CloseWindow");
        shown = false;
        if (closed) closed();
    }
    void SetClosedHandler(std::function<void()> handler) override { closed = std::move(handler); }

    // The user closes the window with its close box.
    void CloseBoxPressed() { CloseWindow(); }

    // Each comparison adds 0 or 1: after Stop, Title, Title the count for "Title" is 2.
    // SetClosedHandler is not recorded.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    std::optional<std::string> title;
    std::string caption;
    bool shown = false;
    std::vector<std::string> calls;
    std::vector<std::string> navigated;
    bool busy = false;  // a load under way
    std::function<void()> onTitle;
    std::function<void()> closed;

private:
    void record(const char* call) { calls.emplace_back(call); }
};

class FakeFetcher : public sg::download::UrlFetcher {
public:
    std::string FetchText(const std::string& address) override {
        fetched.push_back(address);
        if (onFetch) onFetch();
        // The address is noted before the throw, so failed fetches count too. Only Send can
        // succeed, by way of `answers`.
        throw sg::StepError("no network in tests");
    }
    std::string FetchImage(const std::string& address) override {
        fetched.push_back(address);
        if (onFetch) onFetch();
        throw sg::StepError("no network in tests");
    }
    void CancelTransfer() override { ++cancels; }
    sg::download::HttpAnswer Send(const sg::download::HttpRequest& request) override {
        fetched.push_back(request.address);
        if (onFetch) onFetch();
        // The address must match a key exactly; an unknown one fails like the other fetches.
        const auto it = answers.find(request.address);
        if (it == answers.end()) throw sg::StepError("no network in tests");
        return it->second;
    }
    std::map<std::string, sg::download::HttpAnswer> answers;  // what Send answers, by address
    std::function<void()> onFetch;  // runs inside every fetch
    std::vector<std::string> fetched;
    int cancels = 0;
};

struct DialogMessage {
    std::string text;
    sg::MsgIcon icon;
    // Kept for comparing only: the widget may be gone by the time the test reads the message.
    QWidget* owner;
};

class FakeDialogs : public sg::ui::WindowDialogs {
public:
    sg::MsgAnswer Message(QWidget* owner, const std::string& text, sg::MsgIcon icon, sg::MsgButtons buttons,
                          sg::MsgAnswer defaultAnswer) override {
        messages.push_back({text, icon, owner});
        if (onMessage) onMessage();
        // A box with just an OK button can only give Ok; the others answer with the default the
        // caller named.
        return buttons == sg::MsgButtons::Ok ? sg::MsgAnswer::Ok : defaultAnswer;
    }
    std::optional<std::string> ChooseFolder(QWidget*, const std::string& title, const std::string& start) override {
        folderRequests.push_back({title, start});
        if (onChooseFolder) onChooseFolder();
        // Replies are used up front first. An empty queue means no folder was chosen, and a queued
        // nullopt says the same for a single call.
        if (folderReplies.empty()) return std::nullopt;
        auto reply = folderReplies.front();
        folderReplies.pop_front();
        return reply;
    }
    std::optional<sg::ChosenFile> ChooseOpenFile(QWidget*, const std::string& filter) override {
        openFilters.push_back(filter);
        return std::nullopt;
    }
    // Only notes the code, so the test program itself goes on.
    void EndProgram(int exitCode) override { endCodes.push_back(exitCode); }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(m.text);
        return out;
    }

    std::vector<DialogMessage> messages;
    std::function<void()> onMessage;
    std::vector<std::pair<std::string, std::string>> folderRequests;
    std::deque<std::optional<std::string>> folderReplies;
    std::function<void()> onChooseFolder;
    std::vector<std::string> openFilters;
    std::vector<int> endCodes;
};

} // namespace sg::test
