#include "review/Thumbnail.h"

#include <turbojpeg.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>

#include "jpeg/JpegCheck.h"
#include "jpeg/JpegLimits.h"
#include "review/BrightShare.h"
#include "review/GapShare.h"

namespace sg::review {
namespace {

// The bright share is taken on cells of the full image, 8 x 8 pixels (the
// DCT block) where that leaves at least this many cells on the longer side,
// else 4 x 4, 2 x 2 or single pixels. A thumbnail decoded at k/8 holds a
// cell in (cell * k / 8)^2 of its pixels, so every thumbnail size gives
// nearly the same share as the cells themselves.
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
    int eighths = 8;  // the scale, k/8
};

// Full-image pixels on a side of a bright-share cell.
int ShareCell(const Header& header) {
    const int longer = std::max(header.width, header.height);
    for (const int cell : {8, 4, 2}) {
        if (longer / cell >= kShareSide) return cell;
    }
    return 1;
}

// The smallest scaling factor of at most 1 whose longer side is at least
// `side` and that holds a whole number of pixels in each share cell; full size
// when no smaller one does.
Scaled ScaleFor(const Header& header, int side) {
    const int cell = ShareCell(header);
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    Scaled best{header.width, header.height, 8};
    int bestLong = std::max(header.width, header.height);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom || (8 * f.num) % f.denom != 0) continue;
        const int eighths = 8 * f.num / f.denom;
        if ((cell * eighths) % 8 != 0) continue;
        const int w = TJSCALED(header.width, f);
        const int h = TJSCALED(header.height, f);
        const int longer = std::max(w, h);
        if (longer >= side && longer < bestLong) {
            best = {w, h, eighths};
            bestLong = longer;
        }
    }
    return best;
}

// The bright and the gap share of one decode, both on the same cells.
ImageFacts FactsOf(const Header& header, const Scaled& scaled, const std::vector<std::uint8_t>& rgb) {
    const CellColours cells =
        MeanCellColours(rgb.data(), scaled.width, scaled.height, ShareCell(header) * scaled.eighths / 8);
    ImageFacts facts{header.width, header.height};
    facts.brightShare = CellBrightShare(cells);
    facts.gapShare = GapShare(cells);
    return facts;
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

} // namespace

ThumbnailResult DecodeThumbnail(const std::uint8_t* jpeg, std::size_t size, int side) {
    ThumbnailResult result;
    Decoder decoder;
    if (!decoder.handle) {
        result.error = "the JPEG decoder cannot start";
        return result;
    }
    // What the fetch's check takes for a JPEG, and its limits first, as it has
    // them: an image refused there is refused here whatever else its header holds.
    if (!sg::jpeg::StartsAsJpeg(std::string_view(reinterpret_cast<const char*>(jpeg), size))) {
        result.error = "not a JPEG image: no start-of-image marker";
        return result;
    }
    const sg::jpeg::JpegLimitCheck limits = sg::jpeg::CheckJpegLimits(jpeg, size);
    if (limits.refused) {
        result.refused = true;
        result.error = limits.reason;
        return result;
    }
    Header header;
    if (!ReadHeader(decoder, jpeg, size, header, result.error)) return result;

    Thumbnail& thumb = result.thumbnail;
    const Scaled scaled = ScaleFor(header, std::max(side, 1));
    if (!Decode(decoder, jpeg, size, scaled, thumb.rgb, result.error)) return result;
    thumb.width = scaled.width;
    thumb.height = scaled.height;
    thumb.facts = FactsOf(header, scaled, thumb.rgb);
    result.ok = true;
    return result;
}

ThumbnailResult DecodeThumbnail(const std::string& path, int side) {
    std::vector<std::uint8_t> bytes;
    ThumbnailResult result;
    if (!ReadFile(path, bytes, result.error)) return result;
    result = DecodeThumbnail(bytes.data(), bytes.size(), side);
    // A refusal names the image's size, not the file, which the caller shows beside it.
    if (!result.ok && !result.refused) result.error = path + ": " + result.error;
    return result;
}

bool MeasureImage(const std::string& path, ImageFacts& facts, std::string* error, bool* refused) {
    // The smallest thumbnail there is gives the facts.
    ThumbnailResult result = DecodeThumbnail(path, 1);
    if (refused) *refused = result.refused;
    if (!result.ok) {
        if (error) *error = result.error;
        return false;
    }
    facts = result.thumbnail.facts;
    return true;
}

} // namespace sg::review
