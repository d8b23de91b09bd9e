#pragma once
// Small PNG images encoded in the test itself with libpng (link PNG::PNG),
// and CMYK JPEGs with TurboJPEG: the kinds of browse image a STAC archive
// or an old scanner program may hand out.
#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sg::test {

// A PNG as it is written: rows of samples in the file's own layout.
struct PngLayout {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // height rows of packed samples (16-bit ones big-endian), as PNG stores them.
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha;  // tRNS of a palette image
    std::optional<png_color_16> transparent; // tRNS of a grey or RGB image
};

namespace detail {
inline void PngAppend(png_structp png, png_bytep data, std::size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
inline void PngFlush(png_structp) {}
} // namespace detail

inline std::string WritePng(const PngLayout& layout) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const auto& row : layout.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("writing the test PNG failed");
    }
    png_set_write_fn(png, &out, detail::PngAppend, detail::PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), layout.bitDepth,
                 layout.colourType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.paletteAlpha.empty()) {
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    } else if (layout.transparent) {
        png_color_16 colour = *layout.transparent;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Packed 8-bit RGB as an RGB PNG of 8 or 16 bits.
inline std::string RgbPng(const std::uint8_t* rgb, int width, int height, int bitDepth = 8, bool interlaced = false) {
    PngLayout layout{width, height, PNG_COLOR_TYPE_RGB, bitDepth, interlaced, {}, {}, {}, {}};
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row;
        for (int i = 0; i < width * 3; ++i) {
            const std::uint8_t v = rgb[(static_cast<std::size_t>(y) * width * 3) + static_cast<std::size_t>(i)];
            row.push_back(v);
            if (bitDepth == 16) row.push_back(static_cast<std::uint8_t>(v ^ 0x5a));  // low byte: noise below 8 bits
        }
        layout.rows.push_back(std::move(row));
    }
    return WritePng(layout);
}

// A width x height RGB PNG of a diagonal gradient.
inline std::string MakeTestPng(int width = 64, int height = 48) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 % 251);
    return RgbPng(rgb.data(), width, height);
}


// The PNG file with its header claiming `width` x `height` pixels (its
// checksum made anew): what a hostile server sends.
inline std::string ClaimingPng(int width, int height) {
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 128);
    std::string png = RgbPng(rgb.data(), 16, 16);
    // Signature (8), length (4), "IHDR" (4), then width and height.
    auto put = [&png](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) png[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
    };
    put(16, static_cast<std::uint32_t>(width));
    put(20, static_cast<std::uint32_t>(height));
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    put(29, static_cast<std::uint32_t>(crc));
    return png;
}

// Packed 8-bit RGB as a CMYK JPEG (YCCK in the file, as TurboJPEG writes it),
// its inks inverted as Adobe's programs and libjpeg-turbo have them: 255 for none.
inline std::string CmykJpeg(const std::uint8_t* rgb, int width, int height, int quality = 95) {
    std::vector<std::uint8_t> cmyk(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const double c = 1 - rgb[i * 3] / 255.0, m = 1 - rgb[i * 3 + 1] / 255.0, y = 1 - rgb[i * 3 + 2] / 255.0;
        const double k = std::min(c, std::min(m, y));
        const double rest = k < 1 ? 1 - k : 1;
        const double inks[4] = {k < 1 ? (c - k) / rest : 0, k < 1 ? (m - k) / rest : 0, k < 1 ? (y - k) / rest : 0, k};
        for (int n = 0; n < 4; ++n) cmyk[i * 4 + static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(255 - inks[n] * 255 + 0.5);
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(handle, cmyk.data(), width, 0, height, TJPF_CMYK, &jpeg, &size, TJSAMP_444, quality, 0);
    std::string bytes = rc == 0 ? std::string(reinterpret_cast<const char*>(jpeg), size) : std::string();
    tjFree(jpeg);
    tjDestroy(handle);
    if (rc != 0) throw std::runtime_error("tjCompress2 of CMYK failed");
    return bytes;
}

} // namespace sg::test
