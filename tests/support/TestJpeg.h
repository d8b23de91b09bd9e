#pragma once
// Small JPEG images encoded in the test itself with TurboJPEG (link
// scenegrab_jpeg, which brings the library).
#include <turbojpeg.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace sg::test {

// Packed RGB pixels, top row first, encoded as a baseline JPEG.
inline std::string EncodeTestJpeg(const unsigned char* rgb, int width, int height, int quality = 90,
                                  int subsampling = TJSAMP_420, int flags = 0) {
    tjhandle handle = tjInitCompress();
    if (handle == nullptr) throw std::runtime_error("tjInitCompress failed");
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(handle, rgb, width, 0, height, TJPF_RGB, &jpeg, &size, subsampling, quality, flags);
    std::string bytes = rc == 0 ? std::string(reinterpret_cast<const char*>(jpeg), size) : std::string();
    tjFree(jpeg);
    tjDestroy(handle);
    if (rc != 0) throw std::runtime_error("tjCompress2 failed");
    return bytes;
}

// A width x height colour JPEG of a diagonal gradient, baseline, 4:2:0.
inline std::string MakeTestJpeg(int width = 64, int height = 48, int quality = 90) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<unsigned char>(y * 255 / (height > 1 ? height - 1 : 1));
            p[2] = static_cast<unsigned char>((x + y) * 7);
        }
    }
    return EncodeTestJpeg(rgb.data(), width, height, quality);
}

// A small JPEG (progressive when asked, 4:4:4) whose frame header claims
// `width` x `height` pixels: what a hostile server sends, a few hundred bytes
// that would make a decoder set up for the whole claimed size.
inline std::string ClaimingJpeg(int width, int height, bool progressive) {
    std::vector<unsigned char> rgb(16 * 16 * 3, 128);
    std::string jpeg = EncodeTestJpeg(rgb.data(), 16, 16, 90, TJSAMP_444, progressive ? TJFLAG_PROGRESSIVE : 0);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header in the encoded JPEG");
}

} // namespace sg::test
