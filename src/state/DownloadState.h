#pragma once
// The one record of the working state, owned by the main window for the life
// of the process. Nothing resets it; every step overwrites the fields it owns.
#include <cstdint>
#include <string>
#include <vector>

namespace sg {

struct DownloadState {
    // Folders and paths. Folders end with the path separator once set.
    std::string workFolder;
    std::string queryFolder;
    std::string listingPath;
    std::string temp0Path;
    std::string tempPath;

    // Facts taken from the listing.
    std::string gatewayVersion;
    std::string gatewayHost;   // host, ":port" where the centre has one
    std::string hostKey;
    std::string userName;
    std::string userPassword;  // memory only, never written to a file

    // Items of the listing; entry i of the lists (counted from 1) is element i-1.
    std::vector<std::string> browseUrls;
    std::vector<std::string> imageNames;
    std::vector<std::string> dateCells;  // the date cell text each image name was made from
    std::vector<int> renamedItems;       // indexes whose name had "-N" added to stay distinct
    std::int16_t itemCount = 0;
    std::int16_t nameCount = 0;
    std::string lastImageName;
    std::string lineBuffer;

    // The run over a range of items.
    double fromIndex = 0;
    double toIndex = 0;
    std::int16_t currentIndex = 0;
    std::string currentUrl;
    std::string pageTitle;
    bool skipCurrent = false;
};

// Entry `index` (counted from 1) of a list; throws StepError naming `what`
// when the list has no such entry.
const std::string& ListEntry(const std::vector<std::string>& list, int index, const char* what);

} // namespace sg
