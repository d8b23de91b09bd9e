#include "cli/LateBrowser.h"

#include <poll.h>

#include <chrono>
#include <thread>
#include <utility>

namespace sg::cli {

void Nap(int milliseconds) {
    if (milliseconds <= 0) return;
    // Blocks as an event loop does, until the time is up or a signal comes
    // (poll is never resumed after one); a wait, not a pause.
    ::poll(nullptr, 0, milliseconds);
}

LateBrowser::LateBrowser(Starter start) : start_(std::move(start)) {}

LateBrowser::~LateBrowser() = default;

sg::download::Browser& LateBrowser::Engine() {
    if (!engine_) {
        engine_ = start_();  // a failed start throws and is tried again by the next operation
        if (scope_) engine_->Browser().SetLoginScope(*scope_);
    }
    return engine_->Browser();
}

bool LateBrowser::Busy() { return Engine().Busy(); }
void LateBrowser::Stop() { Engine().Stop(); }
void LateBrowser::Navigate(const std::string& address) { Engine().Navigate(address); }
std::optional<std::string> LateBrowser::Title() { return Engine().Title(); }
void LateBrowser::SetCaption(const std::string& caption) { Engine().SetCaption(caption); }

void LateBrowser::SetLoginScope(const sg::download::LoginScope& scope) {
    scope_ = scope;
    if (engine_) engine_->Browser().SetLoginScope(scope);
}

void LateBrowser::ProcessEvents() {
    if (engine_) {
        engine_->ProcessEvents();
    } else {
        // Nothing can arrive: a wait gives the processor away instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LateBrowser::AwaitEvents(int milliseconds) {
    if (engine_) {
        engine_->AwaitEvents(milliseconds);
    } else {
        Nap(milliseconds);  // nothing can arrive
    }
}

} // namespace sg::cli
