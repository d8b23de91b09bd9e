#include "state/FileExists.h"

#include "state/FileChannels.h"

namespace sg {

bool FileExists(FileChannels& files, const std::string& path) {
    if (path.empty() || files.IsOpen(2)) return false;
    try {
        // OpenForReading refuses folders (fstat after open) and missing files.
        files.OpenForReading(2, path);
    } catch (...) {
        return false;
    }
    try {
        files.Close(2);  // a file opened for reading closes without failure
    } catch (...) {
    }
    return true;
}

} // namespace sg
