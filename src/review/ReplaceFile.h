#pragma once
#include <string>
#include <string_view>

namespace sg::review {

// Replaces the file at `path` by `content` whole: written to a new temporary
// file beside it, flushed to disk, then renamed over it, so a full disk or a
// kill leaves either the old file or the new one. Throws sg::StepError naming
// the file when it cannot be written; the old file is then untouched.
void ReplaceFile(const std::string& path, std::string_view content);

} // namespace sg::review
