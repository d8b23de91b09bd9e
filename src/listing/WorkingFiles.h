#pragma once
// The working files of the listing steps in the working folder (beside the
// saved listing, kListingFileName of ListingIntake.h), and the one
// way their paths are made: the folder as DownloadState keeps it (WorkFolder,
// WithSeparator's form, or empty before any folder was chosen) followed by the
// file's name.
#include <string>
#include <string_view>

namespace sg::listing {

inline constexpr const char* kNormalisedFileName = "temp0.txt";  // the listing with CR LF line ends
inline constexpr const char* kSplitFileName = "temp.txt";        // one tag per line
inline constexpr const char* kLinkFileName = "dest.txt";         // the links without the login
inline constexpr const char* kResumeFileName = "lastfile";       // the index a later run starts at

inline std::string WorkingFile(const std::string& workFolder, std::string_view name) {
    std::string path = workFolder;
    path += name;
    return path;
}

} // namespace sg::listing
