/*
 * Cleans link text in place with one reading and one writing position in the same buffer. Rewrite
 * jumps between the two characters a caller names and lets its step decide what becomes of each.
 * No step writes more bytes than it takes, so writing never overtakes reading.
 */
#include "listing/LinkCleanup.h"

#include <cstring>

#include "state/ByteScan.h"

namespace sg::listing {
namespace {

// Rewrites `text` in place: at each place that is `a` or `b`, `step` gives how
// many bytes it takes there and may write what they become.
template <typename Step>
void Rewrite(std::string& text, char a, char b, Step step) {
    char* const data = text.data();
    const char* const end = data + text.size();
    const char* read = data;
    char* write = data;
    while (read < end) {
        const char* hit = FindEither(read, end, a, b);
        const std::size_t run = static_cast<std::size_t>(hit - read);
        // The ranges can overlap, hence memmove; until something is removed both positions are
        // equal and nothing needs moving.
        if (write != read && run > 0) std::memmove(write, read, run);
        write += run;
        read = hit;
        if (read == end) break;
        // A step must take at least one byte, or the loop would never end.
        read += step(read, static_cast<std::size_t>(end - read), write);
    }
    text.resize(static_cast<std::size_t>(write - data));
}

bool StartsWith(const char* p, std::size_t left, const char* text, std::size_t size) {
    return left >= size && std::memcmp(p, text, size) == 0;
}

} // namespace

void StripAnchor(std::string& line) {
    Rewrite(line, '<', '>', [](const char* p, std::size_t left, char*& out) -> std::size_t {
        if (*p == '>') return 1;
        if (StartsWith(p, left, "<A HREF=", 8)) return 8;
        *out++ = *p;
        return 1;
    });
}

void FinishLink(std::string& link) {
    Rewrite(link, '&', 'I', [](const char* p, std::size_t left, char*& out) -> std::size_t {
        // The "&" written is not read again: "&amp;amp;" becomes "&amp;", not "&".
        if (*p == '&' && StartsWith(p, left, "&amp;", 5)) {
            *out++ = '&';
            return 5;
        }
        if (*p == 'I' && StartsWith(p, left, "Image</A", 8)) return 8;
        *out++ = *p;
        return 1;
    });
}

} // namespace sg::listing
