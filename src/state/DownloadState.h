#pragma once
// The one record of the working state, owned by the main window for the life
// of the process. Nothing resets it; every step overwrites the fields it owns.
#include <cstdint>
#include <string>
#include <vector>

namespace sg {

struct DownloadState {
    // Folders and paths. Folders end with the path separator once set.
    std::string WorkFolder;
    std::string QueryFolder;
    std::string ListingPath;
    std::string Temp0Path;
    std::string TempPath;

    // Facts taken from the listing.
    std::string GatewayVersion;
    std::string GatewayHost;   // host, ":port" where the centre has one
    std::string HostKey;
    std::string UserName;
    std::string UserPassword;  // memory only, never written to a file

    // Items of the listing; entry i of the lists (counted from 1) is element i-1.
    std::vector<std::string> BrowseUrls;
    std::vector<std::string> ImageNames;
    std::vector<std::string> DateCells;  // the date cell text each image name was made from
    std::vector<int> RenamedItems;       // indexes whose name had "-N" added to stay distinct
    std::int16_t ItemCount = 0;
    std::int16_t NameCount = 0;
    std::string LastImageName;
    std::string LineBuffer;

    // The run over a range of items.
    double FromIndex = 0;
    double ToIndex = 0;
    std::int16_t CurrentIndex = 0;
    std::string CurrentUrl;
    std::string PageTitle;
    bool SkipCurrent = false;
};

// Entry `index` (counted from 1) of a list; throws StepError naming `what`
// when the list has no such entry.
const std::string& ListEntry(const std::vector<std::string>& list, int index, const char* what);

} // namespace sg
