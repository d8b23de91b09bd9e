/*
 * Brings the embedded browser to one item's browse page with a state machine that tells pages
 * apart by title alone. Run alternates two calls: Enter does a state's entry steps once, and Pass
 * polls that state until it names another. The title last read is kept in the shared
 * DownloadState, where a new request does not clear it, so readSinceRequest_ marks whether a title
 * was read after that request. Browser and window calls go through StepMode, while waits and pumps
 * use the event loop directly, and an exception from those leaves Run.
 */
#include "download/BrowserPhase.h"

#include <optional>
#include <utility>

#include "download/BatchContext.h"
#include "download/BatchTexts.h"
#include "download/Browser.h"
#include "download/StepMode.h"
#include "download/RunView.h"
#include "download/WaitSeconds.h"
#include "listing/GatewayPacing.h"
#include "listing/ProgressView.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/HostsConfig.h"
#include "state/RetryPolicy.h"

namespace sg::download {
using namespace texts;
namespace pacing = listing::pacing;

// Both references must outlive the object. Each item needs an object of its own, because
// unexpectedPages_ is never reset.
BrowserPhase::BrowserPhase(BatchContext& ctx, StepMode& mode, std::string imageName)
    : ctx_(ctx), mode_(mode), imageName_(std::move(imageName)) {}

BrowserState BrowserPhase::Run() {
    BrowserState state = Enter(BrowserState::ResetBrowser);
    while (state != BrowserState::BrowsePageReady && state != BrowserState::SignInRequired &&
           state != BrowserState::UnexpectedPage) {
        const BrowserState next = Pass(state);
        // Entering only on a change keeps the requests and waits of an entry from being repeated
        // at each poll.
        if (next != state) state = Enter(next);
    }
    return state;
}

// The steps on entry into a state; gives the state whose passes follow.
BrowserState BrowserPhase::Enter(BrowserState state) {
    switch (state) {
    case BrowserState::ResetBrowser: {
        bool busy = true;  // a failing busy test counts as true
        mode_.Step("Asking the browser whether it is loading", [&] { busy = ctx_.browser.Busy(); });
        if (busy) mode_.Step("Stopping the browser", [&] { ctx_.browser.Stop(); });
        Navigate(ctx_.listing.hosts.resetPageUrl, "Loading the reset page");
        // The waiting states have no entry steps, so this nested call only hands back the state to
        // poll.
        return Enter(BrowserState::AwaitResetPage);
    }
    case BrowserState::OpenBrowsePage:
        Navigate(ctx_.listing.state.currentUrl, "Loading the browse product page");
        return Enter(BrowserState::AwaitBrowsePage);
    // The three recoveries differ in wait and text; the state itself is returned so that
    // PassRecover still knows which one is running.
    case BrowserState::RecoverAfterCompleted:
        EnterRecover(pacing::kBrowseCompletedWaitSeconds, kBusyWait);
        return state;
    case BrowserState::RecoverAfterNotFound:
        EnterRecover(pacing::kServerNotFoundWaitSeconds, kNotFoundWait);
        return state;
    case BrowserState::RecoverAfterUnknownPage:
        EnterRecover(pacing::kUnknownPageWaitSeconds, UnknownPageWait());
        return state;
    case BrowserState::BrowsePageReady:
        EnterBrowsePageReady();
        return state;
    case BrowserState::SignInRequired:
        EnterSignInRequired();
        return state;
    case BrowserState::UnexpectedPage:
        // The item ends here; the run goes on with the next one.
        SetCaption();
        // Takes down the mark that an earlier recovery of this item may have left showing.
        ShowWarning(false);
        return state;
    case BrowserState::AwaitResetPage:
    case BrowserState::AwaitBrowsePage:
        return state;
    }
    return state;
}

// One pass of a polling state: its tests on the title as last read come first,
// the read comes later in the pass.
BrowserState BrowserPhase::Pass(BrowserState state) {
    switch (state) {
    case BrowserState::AwaitResetPage:
        return PassAwaitResetPage();
    case BrowserState::AwaitBrowsePage:
        return PassAwaitBrowsePage();
    case BrowserState::RecoverAfterCompleted:
    case BrowserState::RecoverAfterNotFound:
    case BrowserState::RecoverAfterUnknownPage:
        return PassRecover(state);
    default:
        return state;
    }
}

// A title read at the end of one pass is acted on at the start of the next, after which
// OpenBrowsePage makes the next request.
BrowserState BrowserPhase::PassAwaitResetPage() {
    if (TitleIs(kResetTitleFull) || TitleIs(kResetTitleShort)) return BrowserState::OpenBrowsePage;
    Pump();
    // An unreachable server does not touch unexpectedPages_, so this wait and reload can repeat
    // without a limit of its own.
    if (TitleIs(kServerNotFoundTitle)) {
        Wait(pacing::kServerNotFoundWaitSeconds, kNotFoundWait);
        Navigate(ctx_.listing.hosts.resetPageUrl, "Loading the reset page");
    } else if (LoadEndedOnUnknownTitle()) {
        // Counted before the wait, so the page that exceeds the limit fails the item without
        // another wait or request.
        if (NoMoreRetries()) return BrowserState::UnexpectedPage;
        SetCaption();
        Wait(pacing::kUnknownPageWaitSeconds, UnknownPageWait());
        Navigate(ctx_.listing.hosts.resetPageUrl, "Loading the reset page");
    }
    ReadTitle();
    return BrowserState::AwaitResetPage;
}

// Each way into this state passes through a reset title, so the browse title found here cannot be
// left over from an earlier item.
BrowserState BrowserPhase::PassAwaitBrowsePage() {
    if (TitleIs(kBrowseProductTitle)) return BrowserState::BrowsePageReady;
    ShowWarning(false);
    Pump();
    // Read in mid-pass, so the tests below see the new title. A browse product title matches none
    // of them, falls through to the progress text and is recognised at the start of the next pass.
    ReadTitle();
    if (TitleIs(kSignInTitle)) return BrowserState::SignInRequired;
    if (TitleIs(kResetTitleFull)) {
        // The browse product page has not replaced the reset page yet: load it once more.
        Wait(pacing::kBrowsePageNotShownWaitSeconds, kNotShownWait);
        return BrowserState::OpenBrowsePage;
    }
    if (TitleIs(kBrowseCompletedTitle)) return BrowserState::RecoverAfterCompleted;
    if (TitleIs(kServerNotFoundTitle)) return BrowserState::RecoverAfterNotFound;
    if (LoadEndedOnUnknownTitle()) {
        return NoMoreRetries() ? BrowserState::UnexpectedPage : BrowserState::RecoverAfterUnknownPage;
    }
    ShowProgress();
    return BrowserState::AwaitBrowsePage;
}

void BrowserPhase::EnterRecover(int waitSeconds, const std::string& what) {
    SetCaption();
    ShowWarning(true);
    Wait(waitSeconds, what);
    // Recovery restarts from the reset page because PassRecover goes on to the browse page only
    // once it sees the full reset title.
    Navigate(ctx_.listing.hosts.resetPageUrl, "Loading the reset page");
}

BrowserState BrowserPhase::PassRecover(BrowserState state) {
    if (TitleIs(kResetTitleFull)) {
        SetCaption();
        // AwaitBrowsePage has no entry steps, so the request has to be made here, before the state
        // changes.
        Navigate(ctx_.listing.state.currentUrl, "Loading the browse product page");
        ShowProgress();
        return BrowserState::AwaitBrowsePage;
    }
    // Server-not-found is asked for again in each recovery, Browse Completed only in the recovery
    // it started.
    const bool reload = TitleIs(kServerNotFoundTitle) ||
                        (state == BrowserState::RecoverAfterCompleted && TitleIs(kBrowseCompletedTitle));
    if (reload) {
        SetCaption();
        Wait(pacing::kRecoverReloadWaitSeconds, TitleIs(kServerNotFoundTitle) ? kNotFoundWait : kBusyWait);
        Navigate(ctx_.listing.hosts.resetPageUrl, "Loading the reset page");
    } else if (LoadEndedOnUnknownTitle()) {
        if (NoMoreRetries()) return BrowserState::UnexpectedPage;
        SetCaption();
        Wait(pacing::kUnknownPageWaitSeconds, UnknownPageWait());
        Navigate(ctx_.listing.hosts.resetPageUrl, "Loading the reset page");
    }
    Pump();
    ReadTitle();
    return state;
}

void BrowserPhase::EnterBrowsePageReady() {
    // The title outlives this object in the shared state; clearing it keeps the next item from
    // starting with this page's title.
    ctx_.listing.state.pageTitle.clear();
    ctx_.listing.loop.Pause(pacing::kBrowsePageReadyPauseMs);
    mode_.Step("Showing the browse state", [&] { ctx_.listing.progress.SetStatusText(2, kBrowseComplete); });
    ctx_.listing.loop.Pause(pacing::kBrowsePageReadyPauseMs);
}

// The run ends here; the driver writes its report and then tells the user.
void BrowserPhase::EnterSignInRequired() { SetCaption(); }

// The count runs across all states of the item. With a limit of 2, the first and second such page
// give false and the third gives true.
bool BrowserPhase::NoMoreRetries() { return ++unexpectedPages_ > retry::kUnexpectedPageRetries; }

void BrowserPhase::ReadTitle() {
    // From the first title read on, the run is tolerant.
    mode_.EnterTolerant();
    mode_.Step("Reading the browser's title", [&] {
        std::optional<std::string> title = ctx_.browser.Title();
        // Without a document the old title and both flags stay as they are, so the poll simply
        // goes on.
        if (!title) return;
        // Set even when the title is unchanged, so a reloaded error page with the same title still
        // counts as an answer.
        readSinceRequest_ = true;
        if (*title != ctx_.listing.state.pageTitle) fresh_ = true;
        ctx_.listing.state.pageTitle = std::move(*title);
    }, /*reportFailure=*/false);
}

void BrowserPhase::Pump() {
    // Right after a request or a new title the next change may be pending
    // already; otherwise nothing changes before the browser's next event.
    if (fresh_) {
        // One request or new title buys one pump without sleep; if the next read brings the same
        // title, the following call sleeps.
        fresh_ = false;
        ctx_.listing.loop.Pump();
    } else {
        ctx_.listing.loop.AwaitEvents();
    }
}

bool BrowserPhase::LoadEndedOnUnknownTitle() {
    // Until a read follows the request, the stored title belongs to the previous page and must not
    // be counted against the new one.
    if (!readSinceRequest_) return false;
    for (const char* known : {kResetTitleFull, kResetTitleShort, kBrowseProductTitle, kSignInTitle,
                              kBrowseCompletedTitle, kServerNotFoundTitle}) {
        if (TitleIs(known)) return false;
    }
    // Asked last, so a known title costs no browser call. If the test fails, the result is false
    // and polling continues.
    bool busy = true;  // a failing busy test counts as true
    mode_.Step("Asking the browser whether it is loading", [&] { busy = ctx_.browser.Busy(); });
    return !busy;
}

std::string BrowserPhase::UnknownPageWait() const { return UnexpectedPageWait(ctx_.listing.state.pageTitle); }

void BrowserPhase::Wait(int seconds, const std::string& what) {
    // The seconds are narrowed to 16 bits, so callers must stay at or below 32767.
    WaitSeconds(ctx_.listing.loop, static_cast<std::int16_t>(seconds), [&](int left) {
        mode_.Step("Showing the wait", [&] { ctx_.runView.ShowWait(CountdownText(what.c_str(), left), left); });
    });
}

void BrowserPhase::Navigate(const std::string& address, const char* what) {
    // The flags change before the request is made, so they hold even if the browser call fails.
    readSinceRequest_ = false;
    fresh_ = true;
    mode_.Step(what, [&] { ctx_.browser.Navigate(address); });
}

void BrowserPhase::SetCaption() {
    mode_.Step("Setting the browser window's caption",
               [&] { ctx_.browser.SetCaption(ctx_.listing.state.pageTitle); });
}

void BrowserPhase::ShowWarning(bool visible) {
    mode_.Step("Showing the warning mark", [&] { ctx_.runView.SetWarningVisible(visible); });
}

void BrowserPhase::ShowProgress() {
    mode_.Step("Showing the browse progress", [&] {
        ctx_.listing.progress.SetStatusText(2, std::string(kBrowseInProgress) + "for " + imageName_);
    });
}

// Compares the whole title exactly, so one with any added text counts as unknown.
bool BrowserPhase::TitleIs(const char* title) const { return ctx_.listing.state.pageTitle == title; }

} // namespace sg::download
