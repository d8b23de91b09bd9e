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
#include "review/PngDecode.h"
#include "review/RgbShrink.h"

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
    int colourspace = TJCS_RGB;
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

// For an image shrunk by a whole factor after decoding (a PNG, a CMYK JPEG):
// the largest of 8, 4 and 2 whose longer side is still at least `side` and
// that holds a whole number of pixels in each share cell, as ScaleFor picks
// for a JPEG; 1 (full size) when none does.
int ShrinkFor(const Header& header, int side) {
    const int cell = ShareCell(header);
    const int full = std::max(header.width, header.height);
    for (const int shrink : {8, 4, 2}) {
        if ((cell * (8 / shrink)) % 8 != 0) continue;
        const int longer = std::max((header.width + shrink - 1) / shrink, (header.height + shrink - 1) / shrink);
        if (longer >= side && longer < full) return shrink;
    }
    return 1;
}

// CMYK as libjpeg-turbo gives it: inverted, as Adobe's programs write it (and
// as TurboJPEG writes it too), 255 for no ink. Each channel of light is what
// its ink and the black leave of it: R = C * K / 255.
void CmykRowToRgb(const std::uint8_t* in, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned k = in[3];
        out[0] = static_cast<std::uint8_t>((in[0] * k + 127) / 255);
        out[1] = static_cast<std::uint8_t>((in[1] * k + 127) / 255);
        out[2] = static_cast<std::uint8_t>((in[2] * k + 127) / 255);
    }
}

// A CMYK image's inks are multiplied pixel by pixel before they are averaged:
// decoded at a DCT scale, a block's mean ink times its mean black lights a
// block half black and half land far more than the land alone would, and
// stripes would fade. So it is decoded at this many times the size it is
// shown at (at most full size), and shrunk after.
constexpr int kCmykOversample = 4;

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
    int subsampling = 0;
    if (tjDecompressHeader3(decoder.handle, jpeg, static_cast<unsigned long>(size), &header.width, &header.height,
                            &subsampling, &header.colourspace) != 0) {
        error = "not a JPEG image: " + decoder.Error();
        return false;
    }
    if (header.width <= 0 || header.height <= 0) {
        error = "not a JPEG image: no pixels";
        return false;
    }
    return true;
}

bool IsCmyk(const Header& header) { return header.colourspace == TJCS_CMYK || header.colourspace == TJCS_YCCK; }

// Decodes the whole image at `scaled` size into packed RGB. A warning (a file
// cut short, damaged data) fails too: half an image is not shown as a scene.
// A CMYK image (CMYK or YCCK in the file) comes at a larger scale, as CMYK,
// and is shrunk to `scaled` once it is RGB; `scaled` is one ShrinkFor gives.
bool Decode(Decoder& decoder, const std::uint8_t* jpeg, std::size_t size, const Header& header, Scaled scaled,
            std::vector<std::uint8_t>& rgb, std::string& error) {
    if (static_cast<long long>(scaled.width) * scaled.height > kMaxDecodedPixels) {
        error = "the image is too large (" + std::to_string(scaled.width) + " x " + std::to_string(scaled.height) +
                " pixels even when scaled)";
        return false;
    }
    const bool cmyk = IsCmyk(header);
    Scaled decodeAt = scaled;
    if (cmyk) {
        const int eighths = std::min(8, scaled.eighths * kCmykOversample);
        const tjscalingfactor factor{eighths, 8};
        decodeAt = {TJSCALED(header.width, factor), TJSCALED(header.height, factor), eighths};
        if (static_cast<long long>(decodeAt.width) * decodeAt.height > kMaxDecodedPixels) decodeAt = scaled;
    }
    const std::size_t pixels = static_cast<std::size_t>(decodeAt.width) * static_cast<std::size_t>(decodeAt.height);
    std::vector<std::uint8_t> inks;
    std::vector<std::uint8_t>& out = cmyk ? inks : rgb;
    out.assign(pixels * (cmyk ? 4 : 3), 0);
    if (tjDecompress2(decoder.handle, jpeg, static_cast<unsigned long>(size), out.data(), decodeAt.width, 0,
                      decodeAt.height, cmyk ? TJPF_CMYK : TJPF_RGB,
                      TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE | TJFLAG_STOPONWARNING) != 0) {
        error = "the JPEG image does not decode: " + decoder.Error();
        rgb.clear();
        return false;
    }
    if (cmyk) {
        RgbShrink shrink(decodeAt.width, decodeAt.height, decodeAt.eighths / scaled.eighths, rgb);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(decodeAt.width) * 3);
        for (int y = 0; y < decodeAt.height; ++y) {
            CmykRowToRgb(inks.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(decodeAt.width) * 4,
                         decodeAt.width, row.data());
            shrink.Row(y, row.data());
        }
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

ThumbnailResult DecodePngThumbnail(const std::uint8_t* png, std::size_t size, int side) {
    ThumbnailResult result;
    PngDecode decoded = DecodePng(png, size, [side](int width, int height) {
        return ShrinkFor(Header{width, height}, std::max(side, 1));
    });
    if (!decoded.ok) {
        result.refused = decoded.refused;
        result.error = std::move(decoded.error);
        return result;
    }
    const Header header{decoded.width, decoded.height};
    const Scaled scaled{decoded.scaledWidth, decoded.scaledHeight, 8 / decoded.shrink};
    Thumbnail& thumb = result.thumbnail;
    thumb.rgb = std::move(decoded.rgb);
    thumb.width = scaled.width;
    thumb.height = scaled.height;
    thumb.facts = FactsOf(header, scaled, thumb.rgb);
    result.ok = true;
    return result;
}

} // namespace

ThumbnailResult DecodeThumbnail(const std::uint8_t* jpeg, std::size_t size, int side) {
    // The signature tells the kind, whatever the file is named.
    if (StartsAsPng(jpeg, size)) return DecodePngThumbnail(jpeg, size, side);
    ThumbnailResult result;
    Decoder decoder;
    if (!decoder.handle) {
        result.error = "the JPEG decoder cannot start";
        return result;
    }
    // What the fetch's check takes for a JPEG, and its limits first, as it has
    // them: an image refused there is refused here whatever else its header holds.
    if (!sg::jpeg::StartsAsJpeg(std::string_view(reinterpret_cast<const char*>(jpeg), size))) {
        result.error = "neither a JPEG nor a PNG image: it begins as neither does";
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
    Scaled scaled = ScaleFor(header, std::max(side, 1));
    if (IsCmyk(header)) {
        // Shrunk by a whole factor after its decode.
        const int shrink = ShrinkFor(header, std::max(side, 1));
        const tjscalingfactor factor{1, shrink};
        scaled = {TJSCALED(header.width, factor), TJSCALED(header.height, factor), 8 / shrink};
    }
    if (!Decode(decoder, jpeg, size, header, scaled, thumb.rgb, result.error)) return result;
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
