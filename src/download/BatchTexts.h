#pragma once
// Page titles the batch recognises and the texts it shows.
namespace sg::batch {

inline constexpr const char* kResetTitleFull = "USGS Landsat Project - Landsat 7 Home page";
inline constexpr const char* kResetTitleShort = "USGS Landsat Project";
inline constexpr const char* kBrowseProductTitle = "EOS Data Gateway: Browse Product";
inline constexpr const char* kSignInTitle = "EOS Data Gateway: EOS Data Gateway Sign-in";
inline constexpr const char* kBrowseCompletedTitle = "EOS Data Gateway: Browse Completed";
// The server-not-found title is kServerNotFoundTitle of download/Browser.h.

inline constexpr const char* kNoWorkFolder = "You need to choose working directory first";
inline constexpr const char* kSignInMessage = "You need to sign-in to account first!";
inline constexpr const char* kAllLoaded = "Все загружено, блин";
inline constexpr const char* kBrowseInProgress = "Browse in progress...";
inline constexpr const char* kBrowseComplete = "Browse Complete...";

inline constexpr const char* kAlreadyLoaded = "File already loaded...skipping";
inline constexpr const char* kDownloadingPage = "Downloading BROWSE product page...";
inline constexpr const char* kPageReceived = "BROWSE product page received";
inline constexpr const char* kPageConverted = "BROWSE product page converted";
inline constexpr const char* kBeginFileDownloading = "Begin file downloading ...\\";
inline constexpr const char* kIllegalCharacter = "Illegal character";
inline constexpr const char* kFileReceived = "File received";

inline constexpr const char* kPageFile = "first.txt";
inline constexpr const char* kLinesFile = "first2.txt";
inline constexpr const char* kResumeFile = "lastfile";
inline constexpr const char* kImageLineMarker = "*imswww-usr*";

} // namespace sg::batch
