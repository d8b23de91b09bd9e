#pragma once
// Takes the embedded browser through the gateway's pages for one item, by the
// titles of its documents alone: the reset page, then the item's browse
// product page, with the recoveries from the Browse Completed page, from the
// browser's server-not-found page and from a page whose load ended on a title
// of none of these (an error status, an empty reply): the last is waited for as
// an unreachable server is, so that no poll goes on without a request, and
// asked for again at most retry::kUnexpectedPageRetries times for one item; the next
// such page fails the item. Between two title reads the poll sleeps until the
// browser tells something.
#include <string>

namespace sg::download {
struct BatchContext;
class StepMode;

enum class BrowserState {
    ResetBrowser,
    AwaitResetPage,
    OpenBrowsePage,
    AwaitBrowsePage,
    RecoverAfterCompleted,
    RecoverAfterNotFound,
    RecoverAfterUnknownPage,
    BrowsePageReady,   // final: the image fetch follows
    SignInRequired,    // final: the run ends
    UnexpectedPage,    // final: the item fails with the page's title (PageTitle)
};

class BrowserPhase {
public:
    // `imageName` is the item's image name, shown in the progress text.
    BrowserPhase(BatchContext& ctx, StepMode& mode, std::string imageName);
    // Runs the states from ResetBrowser to a final state and gives that state.
    BrowserState Run();

private:
    BrowserState Enter(BrowserState state);
    BrowserState Pass(BrowserState state);

    BrowserState PassAwaitResetPage();
    BrowserState PassAwaitBrowsePage();
    BrowserState PassRecover(BrowserState state);
    void EnterRecover(int waitSeconds, const std::string& what);
    void EnterBrowsePageReady();
    void EnterSignInRequired();
    // One more page of an unexpected title: true once it is one past the retries.
    bool NoMoreRetries();

    // The recurring steps.
    void ReadTitle();
    // Pumps the window's events; unless a page was requested or a new title
    // read since the last pump, sleeps until the next event first.
    void Pump();
    // WaitSeconds with its countdown in the window: `what` the wait is for.
    void Wait(int seconds, const std::string& what);
    // True when a title was read since the last page request, the title is
    // none of the driver's, and the browser has ended loading.
    bool LoadEndedOnUnknownTitle();
    // The wait text for such a page, which names its title.
    std::string UnknownPageWait() const;
    void Navigate(const std::string& address, const char* what);
    void SetCaption();
    void ShowWarning(bool visible);
    void ShowProgress();
    bool TitleIs(const char* title) const;

    BatchContext& ctx_;
    StepMode& mode_;
    std::string imageName_;
    bool readSinceRequest_ = false;  // a title read since the last Navigate
    bool fresh_ = true;              // a Navigate or a new title since the last pump
    int unexpectedPages_ = 0;        // pages of an unexpected title this item met
};

} // namespace sg::download
