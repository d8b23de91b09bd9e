#pragma once
// The file formats a timeline is drawn into, by the file's name.
#include <string>

namespace sg::timeline {

enum class TimelineFormat { Png, Svg, Pdf };

// The format a file name asks for: ".png", ".svg" or ".pdf", in any letter
// case; false for any other name.
bool TimelineFormatOf(const std::string& path, TimelineFormat* format = nullptr);

} // namespace sg::timeline
