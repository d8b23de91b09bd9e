#include "state/ByteScan.h"

#include <cstring>

namespace sg {

const char* FindEither(const char* p, const char* end, char a, char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == a || *p == b) return p;
    }
    return end;
}

namespace {

// True when the `size` bytes at p equal `part` (the first and last already do).
inline bool SameInside(const char* p, const char* part, std::size_t size) {
    for (std::size_t k = 1; k + 1 < size; ++k) {
        if (p[k] != part[k]) return false;
    }
    return true;
}

} // namespace

const char* FindBytes(const char* p, const char* end, const char* part, std::size_t size) {
    if (size < 2 || static_cast<std::size_t>(end - p) < size) return end;
    const char* const last = end - size;  // the last place the part can begin
    const char first = part[0];
    const char final = part[size - 1];
#if defined(__SSE2__)
    // Long texts: places whose first and last bytes match, 32 at a time (two
    // 16-byte looks whose masks are tested at once, as hits are rare); then the
    // bytes between are compared. Short ones are not worth the set-up.
    if (last - p >= 64) {
        const __m128i vfirst = _mm_set1_epi8(first);
        const __m128i vfinal = _mm_set1_epi8(final);
        const auto matches = [&](const char* at) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + size - 1));
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, vfirst), _mm_cmpeq_epi8(b, vfinal))));
        };
        const auto firstSame = [&](const char* at, unsigned mask) -> const char* {
            for (; mask != 0; mask &= mask - 1) {
                const char* const place = at + __builtin_ctz(mask);
                if (SameInside(place, part, size)) return place;
            }
            return nullptr;
        };
        while (last - p >= 31) {
            const unsigned mask = matches(p) | matches(p + 16) << 16;
            if (mask != 0) {
                if (const char* hit = firstSame(p, mask)) return hit;
            }
            p += 32;
        }
        while (last - p >= 15) {
            if (const char* hit = firstSame(p, matches(p))) return hit;
            p += 16;
        }
    }
#endif
    while (p <= last) {
        p = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(last - p) + 1));
        if (p == nullptr) return end;
        if (p[size - 1] == final && SameInside(p, part, size)) return p;
        ++p;
    }
    return end;
}

} // namespace sg
