#include "listing/LineEndNormaliser.h"

#include <cstring>

#include "state/ByteScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sg::listing {
namespace {

// True when every CR in `bytes` is followed by an LF and every LF follows a
// CR, the last byte not being a CR (its LF would be in the next bytes).
bool OnlyCrLf(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    unsigned carry = 0;  // the byte before p is a CR
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        if ((((crs << 1) | carry) & 0xFFFFu) != lfs) return false;
        carry = crs >> 15;
    }
#endif
    for (; p < end; ++p) {
        if ((*p == '\n') != (carry != 0)) return false;
        carry = *p == '\r';
    }
    return carry == 0;
}

} // namespace

std::string_view LineEndNormaliser::Next(std::string_view bytes, std::string& scratch) {
    std::string_view rest = bytes;
    if (afterCr_ && !rest.empty() && rest.front() == '\n') rest.remove_prefix(1);
    if (rest.empty() || !OnlyCrLf(rest)) {
        // Written in place rather than appended piece by piece: the lines of a
        // listing with lone LF line ends are short and many.
        if (scratch.size() < 2 * bytes.size()) scratch.resize(2 * bytes.size());
        const char* const end = Write(bytes, scratch.data());
        return {scratch.data(), static_cast<std::size_t>(end - scratch.data())};
    }
    afterCr_ = false;
    lineOpen_ = rest.back() != '\n';
    return rest;
}

void LineEndNormaliser::Append(std::string_view bytes, std::string& out) {
    const std::size_t before = out.size();
    out.resize(before + 2 * bytes.size());
    const char* const end = Write(bytes, out.data() + before);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

char* LineEndNormaliser::Write(std::string_view bytes, char* out) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (p == end) return out;
    if (afterCr_ && *p == '\n') ++p;  // the LF of a CR LF split between two reads
    afterCr_ = false;
    StopScanner lineEnds(p, end, '\r', '\n', '\r', '\n');
    while (p < end) {
        const char* hit = lineEnds.Next(p);
        std::memcpy(out, p, static_cast<std::size_t>(hit - p));
        out += hit - p;
        if (hit == end) {
            lineOpen_ = true;
            return out;
        }
        // A lone LF stays in its line and becomes CR LF there; a CR (or CR LF)
        // ends the line, which line writing ends with CR LF.
        *out++ = '\r';
        *out++ = '\n';
        p = hit + 1;
        if (*hit == '\n') {
            lineOpen_ = true;
            continue;
        }
        lineOpen_ = false;
        if (p == end) {
            afterCr_ = true;
        } else if (*p == '\n') {
            ++p;
        }
    }
    return out;
}

void LineEndNormaliser::Finish(std::string& out) const {
    if (lineOpen_) out.append("\r\n", 2);
}

} // namespace sg::listing
