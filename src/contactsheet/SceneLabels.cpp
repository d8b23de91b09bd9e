/*
 * Builds the label texts under a thumbnail from one scene row, with a fallback where a value is
 * absent.
 */
#include "contactsheet/SceneLabels.h"

#include <cstdio>

namespace sg::contactsheet {

std::string AcquiredLabel(const sg::review::SceneRow& row) {
    if (row.acquired.empty()) return "no date";
    std::string text = row.acquired;
    // Only the first T, which ISO 8601 puts between date and time, becomes a space.
    const std::size_t t = text.find('T');
    if (t != std::string::npos) text[t] = ' ';
    return text;
}

std::string BrightLabel(const sg::review::SceneRow& row) {
    // Tested before the facts, so a missing file does not show a bright share stored earlier.
    if (row.state == sg::review::FileState::Missing) return "missing";
    if (!row.facts) return "not measured";
    char text[32];
    std::snprintf(text, sizeof text, "bright %.3f", row.facts->brightShare);
    return text;
}

std::string NameLabel(const sg::review::SceneRow& row) {
    std::string text = "#" + std::to_string(row.index);
    if (!row.image.empty()) text += " " + row.image;
    return text;
}

} // namespace sg::contactsheet
