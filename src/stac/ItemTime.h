#pragma once
// The acquisition time of a STAC item, as the scene list writes it: a UTC
// time "YYYY-MM-DDTHH:MM:SS" read from the date-time texts servers write.
#include <string>
#include <string_view>

namespace sg::stac {

// "YYYY-MM-DDTHH:MM:SS" in UTC of an RFC 3339 date-time or of the shapes
// older servers write: "2000-01-15T10:22:33.5Z" (fractional seconds dropped),
// "2003-05-30T22:00-05:00" (a UTC offset converted: 2003-05-31T03:00:00; the
// seconds may be left out), "2010-01-09" (midnight UTC of that day), "t" or a
// blank for the "T", no zone read as UTC. Empty when the text is none of these
// or names no real day or time.
std::string AcquiredText(std::string_view datetime);

} // namespace sg::stac
