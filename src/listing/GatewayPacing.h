#pragma once
// Every wait and pause of a gateway batch, with its value, in one place. They
// pace the traffic to the gateway and give a person watching the window time
// to read a status text; none is a time-out. A wait (whole seconds) lets
// window events run while it lasts (WaitSeconds); a pause (milliseconds)
// blocks (EventLoop::Pause).
namespace sg::listing::pacing {

// Collecting the browse links (CreateArray), each after its status text.
inline constexpr int kOffGatewayNoticePauseMs = 1500;  // "N of M links point to another host ..."
inline constexpr int kUrlsCollectedPauseMs = 1500;     // "URLs Collected: N"

// The browser phase of an item.
// The gateway answered "Browse Completed": the wait on entering the recovery.
inline constexpr int kBrowseCompletedWaitSeconds = 1;
// The browser could not reach the server ("Сервер не найден"), on entering
// the recovery and while waiting for the reset page.
inline constexpr int kServerNotFoundWaitSeconds = 15;
// A page loaded whose title the phase does not know.
inline constexpr int kUnknownPageWaitSeconds = 15;
// The reset page still showing where the browse product page was loaded.
inline constexpr int kBrowsePageNotShownWaitSeconds = 15;
// In a recovery, before the reset page is loaded again ("Browse Completed"
// or "Сервер не найден" still showing).
inline constexpr int kRecoverReloadWaitSeconds = 15;
// Before and after "Browse Complete..." once the browse product page shows.
inline constexpr int kBrowsePageReadyPauseMs = 500;

// The image fetch of an item (DownloadBrowseImage).
inline constexpr int kAlreadyLoadedPauseMs = 500;    // "File already loaded...skipping"
inline constexpr int kPageReceivedPauseMs = 1500;    // "BROWSE product page received"
inline constexpr int kPageConvertedPauseMs = 1500;   // "BROWSE product page converted"
inline constexpr int kBeginDownloadPauseMs = 1000;   // "Begin file downloading ...\<name>"
inline constexpr int kItemClosingWaitSeconds = 1;    // after the progress update, before "File received"

} // namespace sg::listing::pacing
