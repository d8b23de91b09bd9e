/*
 * Turns a PNG held in memory into packed 8-bit RGB, shrunk by 1, 2, 4 or 8 as the caller's
 * function chooses. DecodePng checks the signature, sets up libpng with its own reader and error
 * handlers, and lets Decode do the work. Decode reads the header, turns down too many pixels, asks
 * libpng to convert each pixel format to RGB, then feeds the rows from top to bottom to the
 * shrinker. A libpng error jumps back to the setjmp in Decode, so the state that must survive the
 * jump is made by DecodePng beforehand.
 */
#include "review/PngDecode.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include "jpeg/JpegLimits.h"
#include "review/RgbShrink.h"

namespace sg::review {
namespace {

// The bytes libpng reads, from memory.
struct Source {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Never passes size, so size - at in ReadBytes cannot wrap round.
    std::size_t at = 0;
};

// What stopped libpng; plain data, since the error handler leaves by longjmp.
struct Failure {
    char message[200] = {};
};

// Copies nothing unless the whole request can be met: with 10 bytes left, a request for 20 ends in
// png_error, which does not return.
void ReadBytes(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// libpng requires that an error handler never return. The message is copied first, cut to 199
// characters if longer, so that Decode can report it after the jump.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // an ancillary chunk's fault does not spoil the picture

std::string SizeText(int width, int height) {
    char text[96];
    std::snprintf(text, sizeof text, "%d x %d pixels (%.1f megapixels)", width, height,
                  static_cast<double>(width) * height / 1e6);
    return text;
}

// Buffers that live outside the stretch libpng may leave by longjmp: nothing
// with a destructor is made inside it.
struct Buffers {
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> whole;  // an interlaced image, read whole
    std::vector<png_bytep> rows;
    std::optional<RgbShrink> shrinker;
};

// Plain C inside the setjmp: the objects it touches were all made before it.
void Decode(png_structp png, png_infop info, Failure& failure, Buffers& buffers, PngDecode& result,
            const std::function<int(int, int)>& shrinkFor) {
    // Returns 0 when first called and 1 when OnError jumps back here; rows already shrunk are then
    // thrown away, so no partial picture is handed out.
    if (setjmp(png_jmpbuf(png)) != 0) {
        result.ok = false;
        result.rgb.clear();
        result.error = std::string("the PNG image does not decode: ") + failure.message;
        return;
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    // Multiplied in 64 bits, as 65536 x 65536 would wrap to 0 in 32. The test comes before any
    // pixel buffer is sized from the header.
    if (static_cast<long long>(width) * height > sg::jpeg::kMaxJpegPixels) {
        result.refused = true;
        result.error = "the image is " + SizeText(result.width, result.height) + ", more than the " +
                       std::to_string(sg::jpeg::kMaxJpegPixels / 1'000'000) + " megapixels of any browse image";
        return;
    }
    // Colour type and depth as stored in the file; the choices below rest on these, not on what
    // the conversions make of them.
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // Everything to 8-bit RGB.
    if (bitDepth == 16) png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency kept outside the pixels becomes an alpha channel first, so that the background
    // step below can blend it too.
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (transparency || (colourType & PNG_COLOR_MASK_ALPHA) != 0) {
        // Laid on black, which drops the alpha channel.
        png_color_16 black{};
        png_set_background(png, &black, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }
    // Has to be asked for before png_read_update_info; gives 1 for a plain image and 7 for an
    // interlaced one.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row buffers below hold width * 3 bytes per row, so a longer row would be written past
    // their end.
    if (png_get_channels(png, info) != 3 || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 3) {
        png_error(png, "its pixels do not come out as 8-bit RGB");
    }
    const int shrink = shrinkFor(result.width, result.height);
    // Any other answer, such as 0 or 3, means full size.
    result.shrink = shrink == 2 || shrink == 4 || shrink == 8 ? shrink : 1;
    buffers.shrinker.emplace(result.width, result.height, result.shrink, result.rgb);
    result.scaledWidth = buffers.shrinker->OutWidth();
    result.scaledHeight = buffers.shrinker->OutHeight();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    if (passes > 1) {
        // Each pass fills in pixels of rows the earlier passes began.
        buffers.whole.resize(rowBytes * height);
        buffers.rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) buffers.rows[y] = buffers.whole.data() + rowBytes * y;
        png_read_image(png, buffers.rows.data());
        // Rows go to the shrinker only now, since before the last pass they still lack pixels.
        for (png_uint_32 y = 0; y < height; ++y) buffers.shrinker->Row(static_cast<int>(y), buffers.rows[y]);
    } else {
        buffers.row.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, buffers.row.data(), nullptr);
            buffers.shrinker->Row(static_cast<int>(y), buffers.row.data());
        }
    }
    // To the end chunk: a file cut after its pixels is cut all the same.
    png_read_end(png, nullptr);
    result.ok = true;
}

} // namespace

// The size is tested first, so fewer than 8 bytes are never read.
bool StartsAsPng(const std::uint8_t* bytes, std::size_t size) {
    return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

PngDecode DecodePng(const std::uint8_t* png, std::size_t size, const std::function<int(int, int)>& shrinkFor) {
    PngDecode result;
    if (!StartsAsPng(png, size)) {
        result.error = "not a PNG image: no PNG signature";
        return result;
    }
    Failure failure;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    png_infop info = reader ? png_create_info_struct(reader) : nullptr;
    if (!reader || !info) {
        // Also right when only the info struct failed: libpng accepts null pointers here.
        png_destroy_read_struct(&reader, &info, nullptr);
        result.error = "the PNG decoder cannot start";
        return result;
    }
    Source source{png, size, 0};
    png_set_read_fn(reader, &source, ReadBytes);
    Buffers buffers;
    Decode(reader, info, failure, buffers, result, shrinkFor);
    // Success, a refused size and a libpng error all come back through here, so the reader is
    // freed once for each.
    png_destroy_read_struct(&reader, &info, nullptr);
    if (!result.ok) result.rgb.clear();
    return result;
}

} // namespace sg::review
