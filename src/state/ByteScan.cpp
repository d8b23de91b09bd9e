#include "state/ByteScan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

const char* FindEitherOrPair(const char* p, const char* end, char a, char b, char first, char second) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vfirst = _mm_set1_epi8(first);
    const __m128i vsecond = _mm_set1_epi8(second);
    // Bit i: byte i is a or b, or bytes i-1, i are the pair (so the loads
    // start one byte back and need 17 bytes).
    if (p < end && (*p == a || *p == b)) return p;
    while (end - p >= 17) {
        const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                         _mm_and_si128(_mm_cmpeq_epi8(prev, vfirst), _mm_cmpeq_epi8(v, vsecond)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return p + 1 + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
    if (p < end) ++p;  // byte p was tested above or by the last block
    for (; p < end; ++p) {
        if (*p == a || *p == b || (*p == second && p[-1] == first)) return p;
    }
    return end;
#else
    for (const char* q = p; q < end; ++q) {
        if (*q == a || *q == b || (*q == second && q > p && q[-1] == first)) return q;
    }
    return end;
#endif
}

const char* FindBytes(const char* p, const char* end, const char* part, std::size_t size) {
    if (size < 2 || static_cast<std::size_t>(end - p) < size) return end;
    const char* const last = end - size;  // the last place the part can begin
    const char first = part[0];
    const char final = part[size - 1];
#if defined(__SSE2__)
    // Places whose first and last bytes match, 16 at a time; then the rest is compared.
    const __m128i vfirst = _mm_set1_epi8(first);
    const __m128i vfinal = _mm_set1_epi8(final);
    while (last - p >= 15) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + size - 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, vfirst), _mm_cmpeq_epi8(b, vfinal))));
        while (mask != 0) {
            const int i = __builtin_ctz(mask);
            if (std::memcmp(p + i + 1, part + 1, size - 2) == 0) return p + i;
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p <= last; ++p) {
        if (p[0] == first && p[size - 1] == final && std::memcmp(p + 1, part + 1, size - 2) == 0) return p;
    }
    return end;
}

} // namespace sg
