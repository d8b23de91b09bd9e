#pragma once
// Small PNG images encoded in the test itself with libpng (link PkgConfig::LIBPNG).
#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sg::test {

// A width x height RGB PNG of a diagonal gradient.
inline std::string MakeTestPng(int width = 64, int height = 48) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 7 % 251);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        throw std::runtime_error("png_image_write_to_memory failed to size");
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
        throw std::runtime_error("png_image_write_to_memory failed");
    }
    bytes.resize(size);
    return bytes;
}

// The CRC of a PNG chunk (its type and data).
inline std::uint32_t PngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A small PNG whose IHDR claims `width` x `height` pixels, its CRC made to match.
inline std::string ClaimingPng(std::uint32_t width, std::uint32_t height) {
    std::string png = MakeTestPng(8, 8);
    // Signature (8), length (4), "IHDR" at 12, its data at 16, CRC at 29.
    auto put = [&png](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);
    put(20, height);
    put(29, PngCrc(png.substr(12, 17)));
    return png;
}

} // namespace sg::test
