/*
 * Picks the output format by comparing the lower-cased end of a path with the three known
 * suffixes.
 */
#include "timeline/TimelineFormat.h"

#include <algorithm>
#include <cctype>

namespace sg::timeline {

bool TimelineFormatOf(const std::string& path, TimelineFormat* format) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto ends = [&lower](const std::string& suffix) {
        // The name must be longer than the suffix: "a.png" passes, ".png" alone does not. It also
        // keeps the subtraction from wrapping.
        return lower.size() > suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    TimelineFormat found;
    if (ends(".png")) found = TimelineFormat::Png;
    else if (ends(".svg")) found = TimelineFormat::Svg;
    else if (ends(".pdf")) found = TimelineFormat::Pdf;
    else return false;
    if (format) *format = found;
    return true;
}

} // namespace sg::timeline
