#include "listing/TagSplitter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "state/ByteScan.h"

namespace sg::listing {
namespace {

// Step 1's text without its closing double quote.
constexpr char kIndentedHref[] = "            href=";
constexpr std::size_t kIndentedHrefSize = sizeof kIndentedHref - 1;
// Step 4's text without its closing CR LF.
constexpr char kEmptyCell[] = "<td>\xA0</td>";
constexpr std::size_t kEmptyCellSize = sizeof kEmptyCell - 1;

// The output of one block. Step 4 is applied as the CR LFs of steps 1 and 3
// are made: an empty cell right before one takes it away, unless part of that
// cell was already behind an earlier removal (replace-all does not rescan).
struct SplitOutput {
    char* end;               // one past the last byte written
    char* settled;           // no removable empty cell ends before this
    bool tagCloseBefore;     // the last byte kept of this line, quotes dropped, is '>'
    const char* inputEnd;    // one past the input's last byte
    const char* outputEnd;   // one past the output's room

    // Copies [from, to) of the input. The runs between stops are mostly short:
    // one of up to 16 bytes goes as a single 16-byte move where both sides
    // have room for it (the bytes after the run are overwritten later or lie
    // past the end of the result).
    void Append(const char* from, const char* to) {
        if (from == to) return;
        const std::size_t n = static_cast<std::size_t>(to - from);
#if defined(__SSE2__)
        if (n <= 16 && inputEnd - from >= 16 && outputEnd - end >= 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(end), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
        } else {
            std::memcpy(end, from, n);
        }
#else
        std::memcpy(end, from, n);
#endif
        end += n;
        tagCloseBefore = to[-1] == '>';
    }
    void Break() {
        if (end - settled >= static_cast<std::ptrdiff_t>(kEmptyCellSize) &&
            std::memcmp(end - kEmptyCellSize, kEmptyCell, kEmptyCellSize) == 0) {
            end -= kEmptyCellSize;
            settled = end;
        } else {
            *end++ = '\r';
            *end++ = '\n';
        }
        tagCloseBefore = false;
    }
    void EndLine() {
        *end++ = '\r';
        *end++ = '\n';
        settled = end;
        tagCloseBefore = false;
    }
};

} // namespace

char* SplitLines(std::string_view lines, char* out) {
    const char* const begin = lines.data();
    const char* const end = begin + lines.size();
    SplitOutput split{out, out, false, end, out + SplitCapacity(lines.size())};
    const char* kept = begin;  // first byte not yet copied
    const char* p = begin;
    // The double quotes, line ends, and each '<' right after a '>'.
    StopScanner stops(begin, end, '"', '\r', '>', '<');
    while (p < end) {
        const char* hit = stops.Next(p);
        if (hit == end) break;
        split.Append(kept, hit);
        if (*hit == '<') {  // step 3, between the '>' and this '<'
            split.Break();
            kept = hit;
            p = hit + 1;
            continue;
        }
        if (*hit == '\r') {
            split.EndLine();
            p = hit + 1;
            if (p < end && *p == '\n') ++p;
            kept = p;
            continue;
        }
        // A double quote: the end of step 1's text, or removed by step 2.
        if (static_cast<std::size_t>(hit - begin) >= kIndentedHrefSize &&
            std::memcmp(hit - kIndentedHrefSize, kIndentedHref, kIndentedHrefSize) == 0) {
            split.end -= kIndentedHrefSize;  // copied just now: no event lies inside it
            split.Break();
        }
        p = hit + 1;
        kept = p;
        // With the quote gone, a '>' before it meets a '<' after it (step 3).
        if (p < end && *p == '<' && split.tagCloseBefore) split.Break();
    }
    split.Append(kept, end);
    // The block's last line may have no end (the file's last line).
    const bool ended = end > begin && (end[-1] == '\r' || (end[-1] == '\n' && end - begin >= 2 && end[-2] == '\r'));
    if (end > begin && !ended) split.EndLine();
    return split.end;
}

std::string SplitIntoTags(std::string_view normalised) {
    std::string split(SplitCapacity(normalised.size()), '\0');
    const char* const end = SplitLines(normalised, split.data());
    split.resize(static_cast<std::size_t>(end - split.data()));
    return split;
}

} // namespace sg::listing
