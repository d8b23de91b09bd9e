/*
 * Formats a double as text, settling NaN, infinities and zero before std::to_chars.
 */
#include "query/PlainNumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sg::query {

std::string PlainNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";  // also -0
    char buf[64];
    // Fifteen digits round away binary residue: 0.1 + 0.2 gives "0.3".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (res.ec != std::errc()) return "0";  // cannot happen with this buffer
    return std::string(buf, res.ptr);
}

} // namespace sg::query
