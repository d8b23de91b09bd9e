#include "cli/OnDemandBrowser.h"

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

OnDemandBrowser::OnDemandBrowser(Starter start) : start_(std::move(start)) {}

OnDemandBrowser::~OnDemandBrowser() = default;

sg::download::Browser& OnDemandBrowser::Engine() {
    if (!engine_) {
        engine_ = start_();  // a failed start throws and is tried again by the next operation
        if (scope_) engine_->Browser().SetLoginScope(*scope_);
    }
    return engine_->Browser();
}

bool OnDemandBrowser::Busy() { return Engine().Busy(); }
void OnDemandBrowser::Stop() { Engine().Stop(); }
void OnDemandBrowser::Navigate(const std::string& address) { Engine().Navigate(address); }
std::optional<std::string> OnDemandBrowser::Title() { return Engine().Title(); }
void OnDemandBrowser::SetCaption(const std::string& caption) { Engine().SetCaption(caption); }

void OnDemandBrowser::SetLoginScope(const sg::download::LoginScope& scope) {
    scope_ = scope;
    if (engine_) engine_->Browser().SetLoginScope(scope);
}

void OnDemandBrowser::ProcessEvents() {
    if (engine_) {
        engine_->ProcessEvents();
    } else {
        // Nothing can arrive: a wait gives the processor away instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void OnDemandBrowser::AwaitEvents(int milliseconds) {
    if (engine_) {
        engine_->AwaitEvents(milliseconds);
    } else {
        Nap(milliseconds);  // nothing can arrive
    }
}

} // namespace sg::cli
