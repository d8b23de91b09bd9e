#pragma once
// The limits on a JPEG image that comes from outside, checked from its header
// before any decoding: no browse image comes near them, and a hostile one (a
// small progressive file that claims 12 000 x 12 000 pixels) would otherwise
// make the decoder take hundreds of megabytes.
#include <cstddef>
#include <string>

namespace sg::jpeg {

// Images larger than this are refused.
inline constexpr long long kMaxJpegPixels = 50'000'000;
// What libjpeg may take for the image it decodes. Only an image in several
// scans (progressive, or components in scans of their own) needs much: the
// decoder holds all of its coefficients, about 2 bytes per sample, whatever the
// scale it decodes at. A baseline image is decoded a few rows at a time.
inline constexpr long kMaxJpegWorkingBytes = 64L << 20;

struct JpegLimitCheck {
    bool headerRead = false;  // false: not a readable JPEG header (the decoder reports why)
    bool refused = false;     // beyond a limit: not to be decoded
    int width = 0;            // from the header, where it reads
    int height = 0;
    bool cmyk = false;        // CMYK or YCCK: decodes to CMYK only
    std::string reason;       // why it was refused, naming the size
};

// Reads the header (and, for an image in several scans, sets up the decoder
// with its working memory bounded by kMaxJpegWorkingBytes, without decoding
// any of it) and tells whether the image may be decoded. Safe to call from
// several threads at once.
JpegLimitCheck CheckJpegLimits(const unsigned char* data, std::size_t size);

} // namespace sg::jpeg
