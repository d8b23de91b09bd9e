#pragma once
// Value conventions shared by every operation: number texts, the numeric value
// of a text, 16-bit conversion, the contains test and replace-all. All linear.
#include <cstdint>
#include <string>
#include <string_view>

namespace sg {

// Number text of a 16-bit number: digits, leading minus when negative, no blanks.
std::string NumberText(std::int16_t number);
// Number text of a real number: shortest decimal form, no fraction when whole (3, 2.5).
std::string NumberText(double number);

// Numeric value of a text: blanks, tabs and LFs skipped anywhere; the longest
// leading decimal number (sign, digits, one ".", exponent); 0 when none.
// Throws StepError only for a value beyond the range of a double (1e400).
double NumericValue(std::string_view text);

// 16-bit conversion: round half to even; throws StepError outside -32768..32767.
std::int16_t ToInt16(double value);

// Contains test with a pattern "*text*": true when `line` holds `text`. Case-sensitive.
bool Contains(std::string_view line, std::string_view pattern);

// Replace-all: left to right, non-overlapping, the inserted text not rescanned.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// In place, for the long lines of whole listings and pages.
void ReplaceAllIn(std::string& text, std::string_view find, std::string_view replacement);

} // namespace sg
