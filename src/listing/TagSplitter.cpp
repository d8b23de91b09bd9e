#include "listing/TagSplitter.h"

#include <cstring>

#include "state/ByteScan.h"

namespace sg {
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

    void Append(const char* from, const char* to) {
        if (from == to) return;
        const std::size_t n = static_cast<std::size_t>(to - from);
        std::memcpy(end, from, n);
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
    SplitOutput split{out, out, false};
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

} // namespace sg
