#pragma once
// Searches over a range of bytes for the few bytes a text step stops at, 16
// bytes at a time where the processor allows it.
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sg {

// The first byte in [p, end) that is `a` or `b`; `end` when there is none.
const char* FindEither(const char* p, const char* end, char a, char b);

// The places in [begin, end) that are `a`, `b`, or the second byte of the pair
// `first` `second`, found in order: each call of Next gives the first of them
// at or after a place. Looks at 16 bytes at a time and keeps what it saw, so a
// caller that stops at every place does not look at a byte twice.
class StopScanner {
public:
    StopScanner(const char* begin, const char* end, char a, char b, char first, char second)
        : begin_(begin), end_(end), a_(a), b_(b), first_(first), second_(second) {
#if defined(__SSE2__)
        va_ = _mm_set1_epi8(a);
        vb_ = _mm_set1_epi8(b);
        vfirst_ = _mm_set1_epi8(first);
        vsecond_ = _mm_set1_epi8(second);
#endif
        Look(0);
    }

    // The first place at or after `from`; `end` when there is none.
    const char* Next(const char* from) {
        std::size_t at = static_cast<std::size_t>(from - begin_);
        if (at < window_ || at >= window_ + 16) Look(at);
        for (;;) {
            const unsigned ahead = mask_ & (~0u << (at - window_));
            if (ahead != 0) return begin_ + window_ + __builtin_ctz(ahead);
            if (window_ + 16 >= size_) return end_;
            at = window_ + 16;
            Look(at);
        }
    }

private:
    // The places among the 16 bytes from offset `at` (fewer at the end), one bit each.
    void Look(std::size_t at) {
        window_ = at;
        mask_ = 0;
        if (at >= size_) return;
        const char* const p = begin_ + at;
#if defined(__SSE2__)
        if (size_ - at >= 16 && at > 0) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va_), _mm_cmpeq_epi8(v, vb_)),
                                             _mm_and_si128(_mm_cmpeq_epi8(before, vfirst_), _mm_cmpeq_epi8(v, vsecond_)));
            mask_ = static_cast<unsigned>(_mm_movemask_epi8(hit));
            return;
        }
#endif
        const std::size_t n = size_ - at < 16 ? size_ - at : 16;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == a_ || c == b_ || (c == second_ && at + i > 0 && begin_[at + i - 1] == first_)) mask_ |= 1u << i;
        }
    }

    const char* begin_;
    const char* end_;
    std::size_t size_ = static_cast<std::size_t>(end_ - begin_);
    char a_, b_, first_, second_;
#if defined(__SSE2__)
    __m128i va_, vb_, vfirst_, vsecond_;
#endif
    std::size_t window_ = 0;  // offset of the 16 bytes last looked at
    unsigned mask_ = 0;
};

} // namespace sg
