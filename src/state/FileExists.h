#pragma once
#include <string>

namespace sg {
class FileChannels;

// True when the file can be opened for reading on channel 2 (opened and closed
// again at once). False for a missing file, a folder, no access or a busy channel.
bool FileExists(FileChannels& files, const std::string& path);

} // namespace sg
