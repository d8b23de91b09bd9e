#pragma once
#include <string>
#include <string_view>

namespace sg::review {

// The acquisition time of a listing's date cell, such as "15 Jan 2000, 10:22:33",
// as ISO 8601 "2000-01-15T10:22:33". English three-letter month names in any
// letter case; a two-digit year is 19xx from 70 to 99 and 20xx otherwise; a
// fraction of a second is dropped. The empty text when the cell does not read
// as a valid date and time.
std::string ParseAcquisitionTime(std::string_view cell);

} // namespace sg::review
