#pragma once
// Page titles the batch recognises and the texts it shows.
#include <string>

// A text the user reads, kept here as written: Qt's translation tools collect
// it (lupdate takes SG_USER_TEXT for QT_TRANSLATE_NOOP), and the window and the
// console translate it where it reaches the user. The page titles are data:
// they are matched against what the gateway sends, never translated.
#define SG_USER_TEXT(context, text) text

namespace sg::download::texts {

inline constexpr const char* kResetTitleFull = "USGS Landsat Project - Landsat 7 Home page";
inline constexpr const char* kResetTitleShort = "USGS Landsat Project";
inline constexpr const char* kBrowseProductTitle = "EOS Data Gateway: Browse Product";
inline constexpr const char* kSignInTitle = "EOS Data Gateway: EOS Data Gateway Sign-in";
inline constexpr const char* kBrowseCompletedTitle = "EOS Data Gateway: Browse Completed";
// The server-not-found title is kServerNotFoundTitle of download/Browser.h.

inline constexpr const char* kNoWorkFolder = SG_USER_TEXT("sg::batch", "You need to choose working directory first");
inline constexpr const char* kSignInMessage = SG_USER_TEXT("sg::batch", "You need to sign-in to account first!");
inline constexpr const char* kAllLoaded = SG_USER_TEXT("sg::batch", "Все загружено, блин");
// The range of a run held no item of the listing.
inline std::string RangePastEndText(int from, int items) {
    return "Nothing to fetch: the resume index or the range starts at " + std::to_string(from) +
           ", past the listing's end (" + std::to_string(items) + (items == 1 ? " item)." : " items).");
}
inline std::string FromAboveToText(int from, int to) {
    return "Nothing to fetch: From " + std::to_string(from) + " lies above To " + std::to_string(to) + ".";
}
inline constexpr const char* kBrowseInProgress = SG_USER_TEXT("sg::batch", "Browse in progress...");
inline constexpr const char* kBrowseComplete = SG_USER_TEXT("sg::batch", "Browse Complete...");

// What a wait for the gateway is for; CountdownText adds when it ends.
inline constexpr const char* kBusyWait = SG_USER_TEXT("sg::batch", "Gateway busy — asking again");
inline constexpr const char* kNotFoundWait = SG_USER_TEXT("sg::batch", "Server not reachable — trying again");
inline constexpr const char* kNotShownWait = SG_USER_TEXT("sg::batch", "Browse product page not shown yet — loading it again");
// A page whose load ended on a title the batch does not know (an error status,
// an empty reply): it is named ("%1"), and the reset page is loaded again.
inline constexpr const char* kUnexpectedPageWait =
    SG_USER_TEXT("sg::batch", "Unexpected page \"%1\" — going through the reset page again");
inline std::string UnexpectedPageWait(const std::string& title) {
    std::string text = kUnexpectedPageWait;
    return text.replace(text.find("%1"), 2, title);
}
// The same page once more after the last retry: the item fails with its title
// ("%1") as the reason, and the run goes on.
inline constexpr const char* kUnexpectedPageGaveUp =
    SG_USER_TEXT("sg::batch", "Unexpected page \"%1\" again — the item failed, going on with the next");
inline std::string UnexpectedPageGaveUp(const std::string& title) {
    std::string text = kUnexpectedPageGaveUp;
    return text.replace(text.find("%1"), 2, title);
}
// "<what> in 12 s", and "<what> now" once the wait is over.
inline std::string CountdownText(const char* what, int secondsLeft) {
    if (secondsLeft <= 0) return std::string(what) + " now";
    return std::string(what) + " in " + std::to_string(secondsLeft) + " s";
}
// Panel 2 after Stop; the first two are followed by the item's number.
inline const std::string kStoppedAtItem = "Stopped at item ";
inline const std::string kStoppedAfterItem = "Stopped after item ";
inline constexpr const char* kStoppedBeforeTheFirstItem = SG_USER_TEXT("sg::batch", "Stopped before the first item");

inline constexpr const char* kAlreadyLoaded = SG_USER_TEXT("sg::batch", "File already loaded...skipping");
inline constexpr const char* kDownloadingPage = SG_USER_TEXT("sg::batch", "Downloading BROWSE product page...");
inline constexpr const char* kPageReceived = SG_USER_TEXT("sg::batch", "BROWSE product page received");
inline constexpr const char* kPageConverted = SG_USER_TEXT("sg::batch", "BROWSE product page converted");
inline constexpr const char* kBeginFileDownloading = SG_USER_TEXT("sg::batch", "Begin file downloading ...\\");
inline constexpr const char* kIllegalCharacter = SG_USER_TEXT("sg::batch", "Illegal character");
// Why an item whose browse product page was fetched has no image.
inline constexpr const char* kNoImageLink = "The browse product page holds no image link";
inline constexpr const char* kFileReceived = SG_USER_TEXT("sg::batch", "File received");

inline constexpr const char* kPageFile = "first.txt";
inline constexpr const char* kLinesFile = "first2.txt";
inline constexpr const char* kResumeFile = "lastfile";
inline constexpr const char* kImageLineMarker = "*imswww-usr*";

} // namespace sg::download::texts
