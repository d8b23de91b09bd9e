#pragma once
// Takes the embedded browser through the gateway's pages for one item, by the
// titles of its documents alone: the reset page, then the item's browse
// product page, with the recoveries from the Browse Completed page and from
// the browser's server-not-found page. No wait has a time limit.
#include <string>

namespace sg {
struct BatchContext;
class RunMode;

enum class BrowserState {
    ResetBrowser,
    AwaitResetPage,
    OpenBrowsePage,
    AwaitBrowsePage,
    RecoverAfterCompleted,
    RecoverAfterNotFound,
    BrowsePageReady,   // final: the image fetch follows
    SignInRequired,    // final: the run ends
};

class BrowserPhase {
public:
    // `imageName` is the item's image name, shown in the progress text.
    BrowserPhase(BatchContext& ctx, RunMode& mode, std::string imageName);
    // Runs the states from ResetBrowser to a final state and gives that state.
    BrowserState Run();

private:
    BrowserState Enter(BrowserState state);
    BrowserState Pass(BrowserState state);

    BrowserState PassAwaitResetPage();
    BrowserState PassAwaitBrowsePage();
    BrowserState PassRecover(BrowserState state);
    void EnterRecover(int waitSeconds, const char* what);
    void EnterBrowsePageReady();
    void EnterSignInRequired();

    // The recurring steps.
    void ReadTitle();
    void Pump();
    // WaitSeconds with its countdown in the window: `what` the wait is for.
    void Wait(int seconds, const char* what);
    void Navigate(const std::string& address, const char* what);
    void SetCaption();
    void ShowWarning(bool visible);
    void ShowProgress();
    bool TitleIs(const char* title) const;

    BatchContext& ctx_;
    RunMode& mode_;
    std::string imageName_;
};

} // namespace sg
