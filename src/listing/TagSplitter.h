#pragma once
// The split of the normalised listing into one tag per line. For every line,
// in this order, each a replace-all over the result of the one before:
//   1. twelve blanks, href= and a double quote become CR LF;
//   2. every double quote is removed;
//   3. every >< becomes >, CR LF, <;
//   4. every <td>, no-break space (0xA0), </td>, CR LF is removed;
// and the line is then written with CR LF. Done in one pass over many lines at
// once, with the same result as the four replace-alls line by line.
#include <cstddef>
#include <string>
#include <string_view>

namespace sg::listing {
// The most bytes the split of `size` bytes of lines gives.
constexpr std::size_t SplitCapacity(std::size_t size) { return 2 * size + 2; }

// Writes to `out` the split form of `lines`: whole lines, each but the last
// followed by CR or CR LF (the last may have its end or not), as line reading
// in bulk gives them. Every line comes out with CR LF after it. `out` has room
// for SplitCapacity(lines.size()) bytes; gives the end of what was written.
char* SplitLines(std::string_view lines, char* out);

// The split form of the whole normalised listing, as "temp.txt" holds it.
std::string SplitIntoTags(std::string_view normalised);

} // namespace sg::listing
