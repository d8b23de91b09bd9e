#include "jpeg/JpegCheck.h"

#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "jpeg/JpegLimits.h"

namespace sg::jpeg {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Copies the decoder's message into the result, so it has to run while the handle is still open.
JpegCheck Damaged(tjhandle handle, int width = 0, int height = 0) {
    return JpegCheck{JpegState::Damaged, width, height, tjGetErrorStr2(handle)};
}

// The smallest scale the decoder offers (1/8 in libjpeg-turbo 2.1).
tjscalingfactor SmallestScale() {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor smallest{1, 1};
    for (int i = 0; factors != nullptr && i < count; ++i) {
        // Compares the fractions by cross-multiplying, without rounding: 1/8 against 1/4 gives 1 *
        // 4 < 1 * 8, so 1/8 wins. Without a list from the library the scale stays 1/1.
        if (factors[i].num * smallest.denom < smallest.num * factors[i].denom) smallest = factors[i];
    }
    return smallest;
}

} // namespace

bool StartsAsJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

JpegCheck CheckJpeg(std::string_view bytes) {
    if (!StartsAsJpeg(bytes)) return JpegCheck{JpegState::NotJpeg, 0, 0, "no start-of-image marker"};

    Handle owner(tjInitDecompress());
    tjhandle handle = owner.get();
    if (handle == nullptr) return JpegCheck{JpegState::Damaged, 0, 0, tjGetErrorStr2(nullptr)};

    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    // The header is read once, by the limit check, which also gives the size
    // and the colour space; the decoder then reads it again as it decodes.
    const JpegLimitCheck limits = CheckJpegLimits(data, bytes.size());
    if (limits.refused) return JpegCheck{JpegState::TooLarge, limits.width, limits.height, limits.reason};
    if (!limits.headerRead || limits.width <= 0 || limits.height <= 0) {
        // The decoder itself says what is wrong with the header.
        int width = 0, height = 0, subsampling = 0, colourspace = 0;
        tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colourspace);
        return Damaged(handle);
    }
    const int width = limits.width;
    const int height = limits.height;

    static const tjscalingfactor scale = SmallestScale();
    const int scaledWidth = TJSCALED(width, scale);
    const int scaledHeight = TJSCALED(height, scale);
    // CMYK images decode only to CMYK; everything else to grey, the least memory.
    const int format = limits.cmyk ? TJPF_CMYK : TJPF_GRAY;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(scaledWidth) * static_cast<std::size_t>(scaledHeight) *
                                      static_cast<std::size_t>(tjPixelSize[format]));
    // A warning (premature end, corrupt data) counts as a failure here: such an
    // image would be saved with a grey or garbled part.
    if (tjDecompress2(handle, data, size, pixels.data(), scaledWidth, 0, scaledHeight, format,
                      TJFLAG_STOPONWARNING) != 0) {
        return Damaged(handle, width, height);
    }
    return JpegCheck{JpegState::Whole, width, height, std::string()};
}

} // namespace sg::jpeg
