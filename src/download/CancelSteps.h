#pragma once
// What Cancel does to a working folder, from the window's button and from the
// console's SIGINT or SIGTERM alike, in the middle of a batch or not.
#include <string>

namespace sg {
class FileChannels;
} // namespace sg

namespace sg::download {

// Deletes "first.txt" and "first2.txt" of `folder` (ends with the separator);
// a file that is missing or cannot be deleted, or a folder at either name, is
// passed over.
void DeletePageFiles(const std::string& folder);

// Cancel: both file channels closed, then DeletePageFiles of the working
// folder (none: nothing to delete).
void CancelSteps(FileChannels& files, const std::string& workFolder);

} // namespace sg::download
