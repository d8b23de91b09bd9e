#pragma once
// The HTML pages the demo gateway answers with. Lines end in CR LF.
#include <string>

namespace demo {
struct DemoCentre;

inline constexpr const char* kBrowseProductTitle = "EOS Data Gateway: Browse Product";
inline constexpr const char* kSignInTitle = "EOS Data Gateway: EOS Data Gateway Sign-in";
inline constexpr const char* kBrowseCompletedTitle = "EOS Data Gateway: Browse Completed";
inline constexpr const char* kResetTitleFull = "USGS Landsat Project - Landsat 7 Home page";
inline constexpr const char* kResetTitleShort = "USGS Landsat Project";

// The image path of a granule's browse product on every gateway host.
std::string BrowseImagePath(const std::string& granule);

// Holds the image line "<IMG SRC ="/imswww-usr/browse/<granule>.jpg" ...>":
// the path starts at the line's 12th character.
std::string BrowseProductPage(const DemoCentre& centre, const std::string& granule);
std::string SignInPage(const DemoCentre& centre);
std::string BrowseCompletedPage();
std::string ResetPage(bool shortTitle);
std::string WelcomePage(const DemoCentre& centre, const std::string& hostPort, int demoScenes);
std::string AuthorPage();
std::string ErrorPage(int status, const std::string& reason);

} // namespace demo
