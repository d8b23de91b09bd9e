#pragma once
// The browser of a console batch, whose engine is started by the first browser
// operation: a run whose images are all present never starts one.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "webengine/BrowserEngine.h"
#include "download/Browser.h"

namespace sg::cli {

// Blocks for `milliseconds`, or less when a signal arrives meanwhile (an
// interrupt then ends a wait at once).
void Nap(int milliseconds);

class OnDemandBrowser : public sg::download::Browser {
public:
    using Starter = std::function<std::unique_ptr<webengine::BrowserEngine>()>;
    explicit OnDemandBrowser(Starter start);
    ~OnDemandBrowser() override;
    OnDemandBrowser(const OnDemandBrowser&) = delete;
    OnDemandBrowser& operator=(const OnDemandBrowser&) = delete;

    bool Busy() override;
    void Stop() override;
    void Navigate(const std::string& address) override;
    std::optional<std::string> Title() override;
    void SetCaption(const std::string& caption) override;
    // Kept for an engine that starts later, and given to one already started.
    void SetLoginScope(const sg::download::LoginScope& scope) override;

    // The engine's pending events; before the engine starts there are none.
    void ProcessEvents();
    // The same, sleeping until an event arrives, at most `milliseconds`.
    void AwaitEvents(int milliseconds);
    bool Started() const { return engine_ != nullptr; }

private:
    sg::download::Browser& Engine();

    Starter start_;
    std::unique_ptr<webengine::BrowserEngine> engine_;
    std::optional<sg::download::LoginScope> scope_;
};

} // namespace sg::cli
