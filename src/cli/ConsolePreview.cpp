/*
 * Throws sg::StepError for a picture path that sg::FileExists denies, and otherwise returns
 * without drawing anything.
 */
#include "cli/ConsolePreview.h"

#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "state/StepError.h"

namespace sg::cli {

void ConsolePreview::SetPreviewPicture(const std::string& path) {
    sg::FileChannels probe;
    if (!sg::FileExists(probe, path)) throw sg::StepError("Cannot show the picture \"" + path + "\": no such file");
}

} // namespace sg::cli
