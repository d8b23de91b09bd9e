/*
 * Converts row values to the fixed words and digits that stand for them in text, and reads mark
 * words back.
 */
#include "review/SceneRow.h"

namespace sg::review {

std::string WrsText(const std::optional<int>& number) {
    if (!number) return {};
    std::string text = std::to_string(*number);
    // Pads short numbers only: 7 becomes "007", while 1234 keeps its four digits.
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

std::string_view FileStateText(FileState state) {
    return state == FileState::Present ? "present" : "missing";
}

std::string_view MarkText(Mark mark) {
    switch (mark) {
    case Mark::Keep: return "keep";
    case Mark::Reject: return "reject";
    case Mark::None: break;
    }
    return "";
}

// Exact, case-sensitive match; the empty text MarkText gives for None comes back as nullopt, not
// as Mark::None.
std::optional<Mark> MarkFromText(std::string_view text) {
    if (text == "keep") return Mark::Keep;
    if (text == "reject") return Mark::Reject;
    return std::nullopt;
}

} // namespace sg::review
