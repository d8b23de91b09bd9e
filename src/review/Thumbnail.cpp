#include "review/Thumbnail.h"

#include <turbojpeg.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>

#include "review/BrightShare.h"

namespace sg::review {
namespace {

// The bright share is taken at the smallest scale that keeps at least this
// many pixels on the longer side, whatever size the thumbnail is.
constexpr int kShareSide = 64;
// No browse image comes near this; a bigger file or picture is refused rather
// than read or decoded into memory.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr long long kMaxDecodedPixels = 64ll << 20;

struct Decoder {
    Decoder() : handle(tjInitDecompress()) {}
    ~Decoder() {
        if (handle) tjDestroy(handle);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    std::string Error() const { return tjGetErrorStr2(handle); }
    tjhandle handle;
};

struct Header {
    int width = 0;
    int height = 0;
};

struct Scaled {
    int width = 0;
    int height = 0;
};

// The smallest scaling factor of at most 1 whose longer side is at least
// `side`; 1 when no smaller one reaches it.
Scaled ScaleFor(const Header& header, int side) {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    Scaled best{header.width, header.height};
    const int bestSide = std::max(header.width, header.height);
    int bestLong = bestSide;
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom) continue;
        const int w = TJSCALED(header.width, f);
        const int h = TJSCALED(header.height, f);
        const int longer = std::max(w, h);
        if (longer >= side && longer < bestLong) {
            best = {w, h};
            bestLong = longer;
        }
    }
    return best;
}

bool ReadHeader(Decoder& decoder, const std::uint8_t* jpeg, std::size_t size, Header& header, std::string& error) {
    if (size > std::numeric_limits<unsigned long>::max()) {
        error = "the file is too large";
        return false;
    }
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(decoder.handle, jpeg, static_cast<unsigned long>(size), &header.width, &header.height,
                            &subsampling, &colourspace) != 0) {
        error = "not a JPEG image: " + decoder.Error();
        return false;
    }
    if (header.width <= 0 || header.height <= 0) {
        error = "not a JPEG image: no pixels";
        return false;
    }
    return true;
}

// Decodes the whole image at `scaled` size into packed RGB. A warning (a file
// cut short, damaged data) fails too: half an image is not shown as a scene.
bool Decode(Decoder& decoder, const std::uint8_t* jpeg, std::size_t size, Scaled scaled,
            std::vector<std::uint8_t>& rgb, std::string& error) {
    if (static_cast<long long>(scaled.width) * scaled.height > kMaxDecodedPixels) {
        error = "the image is too large (" + std::to_string(scaled.width) + " x " + std::to_string(scaled.height) +
                " pixels even when scaled)";
        return false;
    }
    rgb.assign(static_cast<std::size_t>(scaled.width) * static_cast<std::size_t>(scaled.height) * 3, 0);
    if (tjDecompress2(decoder.handle, jpeg, static_cast<unsigned long>(size), rgb.data(), scaled.width, 0,
                      scaled.height, TJPF_RGB, TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE | TJFLAG_STOPONWARNING) != 0) {
        error = "the JPEG image does not decode: " + decoder.Error();
        rgb.clear();
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
        error = size < 0 ? "cannot read " + path : path + " is too large for an image";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

double ShareOf(const std::vector<std::uint8_t>& rgb) { return BrightShare(rgb.data(), rgb.size() / 3); }

} // namespace

ThumbnailResult DecodeThumbnail(const std::uint8_t* jpeg, std::size_t size, int side) {
    ThumbnailResult result;
    Decoder decoder;
    if (!decoder.handle) {
        result.error = "the JPEG decoder cannot start";
        return result;
    }
    Header header;
    if (!ReadHeader(decoder, jpeg, size, header, result.error)) return result;

    Thumbnail& thumb = result.thumbnail;
    const Scaled thumbSize = ScaleFor(header, std::max(side, 1));
    const Scaled shareSize = ScaleFor(header, kShareSide);
    if (!Decode(decoder, jpeg, size, thumbSize, thumb.rgb, result.error)) return result;
    thumb.width = thumbSize.width;
    thumb.height = thumbSize.height;
    thumb.facts.width = header.width;
    thumb.facts.height = header.height;
    if (shareSize.width == thumbSize.width && shareSize.height == thumbSize.height) {
        thumb.facts.brightShare = ShareOf(thumb.rgb);
    } else {
        std::vector<std::uint8_t> sharePixels;
        if (!Decode(decoder, jpeg, size, shareSize, sharePixels, result.error)) {
            thumb = Thumbnail{};
            return result;
        }
        thumb.facts.brightShare = ShareOf(sharePixels);
    }
    result.ok = true;
    return result;
}

ThumbnailResult DecodeThumbnail(const std::string& path, int side) {
    std::vector<std::uint8_t> bytes;
    ThumbnailResult result;
    if (!ReadFile(path, bytes, result.error)) return result;
    result = DecodeThumbnail(bytes.data(), bytes.size(), side);
    if (!result.ok) result.error = path + ": " + result.error;
    return result;
}

bool MeasureImage(const std::string& path, ImageFacts& facts, std::string* error) {
    std::string why;
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes, why)) {
        if (error) *error = why;
        return false;
    }
    Decoder decoder;
    Header header;
    std::vector<std::uint8_t> rgb;
    if (!decoder.handle) why = "the JPEG decoder cannot start";
    if (decoder.handle && ReadHeader(decoder, bytes.data(), bytes.size(), header, why) &&
        Decode(decoder, bytes.data(), bytes.size(), ScaleFor(header, kShareSide), rgb, why)) {
        facts = ImageFacts{header.width, header.height, ShareOf(rgb)};
        return true;
    }
    if (error) *error = path + ": " + why;
    return false;
}

} // namespace sg::review
