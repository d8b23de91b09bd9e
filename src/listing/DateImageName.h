#pragma once
// The image name of a date cell's text: DDMMYY_HHMMSS.jpg from
// "15 Jan 2000, 10:22:33". Each year of 1999..2005 by its last two
// characters, each month with a blank on either side by its number, the
// colons removed, ", " by "_", then at most 13 characters from the start
// position and ".jpg".
#include <cstddef>
#include <string>
#include <string_view>

namespace sg::listing {
// The name of `dateText` from `startPosition` on (counted from 1, at least 1)
// into `name`.
void DateImageName(std::string_view dateText, std::size_t startPosition, std::string& name);

// The name of `dateText` from its first character.
std::string ImageNameOf(std::string_view dateText);

} // namespace sg::listing
