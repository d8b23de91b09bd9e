/*
 * Tells whether a body is a complete PNG by decoding it with libpng and throwing the pixels away.
 * CheckPng tests the signature, sets up libpng with its callbacks and limits, and lets Decode fill
 * an Outcome, from which it builds the answer once libpng is freed. One Reader is shared by the
 * callbacks: ReadBytes moves through the body with it, and OnError leaves its message there before
 * jumping back into Decode.
 */
#include "jpeg/PngCheck.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "jpeg/JpegLimits.h"

namespace sg::jpeg {
namespace {

// A row of the decoded image may take at most this much memory.
constexpr png_size_t kMaxRowBytes = static_cast<png_size_t>(kMaxJpegWorkingBytes);

// `at` never passes `size`, so the subtraction in ReadBytes cannot wrap. The object must outlive
// the png struct, which keeps a pointer to it.
struct Reader {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char message[200] = {0};
};

extern "C" void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes remain: with size
    // 100 and at 90, a request for 20 ends here.
    if (count > reader->size - reader->at) png_error(png, "the image ends before its last chunk");
    std::memcpy(out, reader->data + reader->at, count);
    reader->at += count;
}

// libpng requires this handler not to return. The text is copied first, cut to 199 characters if
// longer, so that it outlasts the jump.
extern "C" void OnError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are dropped, so an image that only causes warnings can still be Whole.
extern "C" void OnWarning(png_structp, png_const_charp) {}

std::string SizeText(png_uint_32 width, png_uint_32 height) {
    const double megapixels = static_cast<double>(width) * height / 1e6;
    char text[96];
    std::snprintf(text, sizeof text, "%u x %u pixels (%.1f megapixels)", width, height, megapixels);
    return text;
}

// The state starts as Damaged, so an error at any point in Decode reports damage without further
// work.
struct Outcome {
    PngState state = PngState::Damaged;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_size_t rowBytes = 0;
};

// Plain C inside the setjmp: the row buffer is owned outside it.
void Decode(png_structp png, png_infop info, Outcome& outcome, std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png)) != 0) return;  // outcome.state stays as set so far
    // This stops at the first image data chunk, so the pixel limit below is applied before any
    // pixels are decompressed.
    png_read_info(png, info);
    outcome.width = png_get_image_width(png, info);
    outcome.height = png_get_image_height(png, info);
    if (static_cast<long long>(outcome.width) * outcome.height > kMaxJpegPixels) {
        outcome.state = PngState::TooLarge;
        return;
    }
    // Gives 7 passes for an interlaced image and 1 otherwise. It must come before
    // png_read_update_info, which settles the row layout.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    outcome.rowBytes = png_get_rowbytes(png, info);
    // The pixel limit alone does not bound a row: 50,000,000 x 1 pixels at 8 bytes each pass it,
    // yet need 400,000,000 bytes.
    if (outcome.rowBytes == 0 || outcome.rowBytes > kMaxRowBytes) {
        outcome.state = PngState::TooLarge;
        return;
    }
    row.resize(outcome.rowBytes);
    // Each pass asks for every row, so an interlaced image of 10 rows takes 70 calls, all into the
    // same buffer.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < outcome.height; ++y) png_read_row(png, row.data(), nullptr);
    }
    // Reads on through IEND, so a file cut off after its last image data fails here and never
    // becomes Whole.
    png_read_end(png, nullptr);
    outcome.state = PngState::Whole;
}

} // namespace

bool StartsAsPng(std::string_view bytes) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

PngCheck CheckPng(std::string_view bytes) {
    if (!StartsAsPng(bytes)) return PngCheck{PngState::NotPng, 0, 0, "no PNG signature"};
    Reader reader;
    reader.data = reinterpret_cast<const unsigned char*>(bytes.data());
    reader.size = bytes.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
    if (png == nullptr) return PngCheck{PngState::Damaged, 0, 0, "libpng could not be set up"};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngCheck{PngState::Damaged, 0, 0, "libpng could not be set up"};
    }
    png_set_read_fn(png, &reader, ReadBytes);
    // The header's size is judged here, by the limit of every browse image,
    // rather than by libpng's own (a million pixels a side).
    png_set_user_limits(png, 0x7fffffffU, 0x7fffffffU);
    // Text and other ancillary chunks may take no more than the image itself.
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(kMaxJpegWorkingBytes));
    // Every chunk's CRC counts, ancillary ones included.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);

    Outcome outcome;
    std::vector<png_byte> row;
    Decode(png, info, outcome, row);
    // Decode returns normally even after a libpng error, so this one call frees the structs for
    // every outcome.
    png_destroy_read_struct(&png, &info, nullptr);

    // The casts to int fit, since the user limits set above cap each side at 0x7fffffff. Both stay
    // 0 when the header did not read.
    PngCheck check{outcome.state, static_cast<int>(outcome.width), static_cast<int>(outcome.height), {}};
    if (outcome.state == PngState::TooLarge) {
        // TooLarge has two causes, so the pixel test is repeated to pick the matching reason.
        if (static_cast<long long>(outcome.width) * outcome.height > kMaxJpegPixels) {
            check.detail = "the image is " + SizeText(outcome.width, outcome.height) + ", more than the " +
                           std::to_string(kMaxJpegPixels / 1'000'000) + " megapixels of any browse image";
        } else {
            check.detail = "the image is " + SizeText(outcome.width, outcome.height) +
                           " in rows that would take the decoder more than " +
                           std::to_string(kMaxJpegWorkingBytes >> 20) + " MiB each";
        }
    } else if (outcome.state == PngState::Damaged) {
        check.detail = reader.message[0] != '\0' ? reader.message : "libpng could not decode it";
    }
    return check;
}

} // namespace sg::jpeg
