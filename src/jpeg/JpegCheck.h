#pragma once
// Whether a body is a whole JPEG image: it is decoded with libjpeg-turbo
// (TurboJPEG, at the smallest scale, which still reads every byte of the
// compressed data), and any truncation or corruption that the decoder reports
// refuses it. An image beyond the limits of JpegLimits.h (50 megapixels, or
// more working memory than the bound) is refused from its header, before any
// decoding. Bytes after the end-of-image marker do not matter. Safe to call
// from several threads at once.
#include <string>
#include <string_view>

namespace sg::jpeg {

enum class JpegState {
    Whole,    // decodes without an error or a warning
    Damaged,  // begins as a JPEG but is cut short or corrupt
    NotJpeg,  // does not begin with a JPEG's start-of-image marker
    TooLarge, // beyond the limits of JpegLimits.h, refused from its header without decoding
};

struct JpegCheck {
    JpegState state = JpegState::NotJpeg;
    int width = 0;       // from the header, where it reads
    int height = 0;
    std::string detail;  // the decoder's own words when it refused the body; the reason, naming the size, when too large
};

JpegCheck CheckJpeg(std::string_view bytes);

// Whether `bytes` begin with a JPEG's start-of-image marker and the first
// byte of a marker after it (FF D8 FF): what CheckJpeg and every decoder of
// the program take for a JPEG at all.
bool StartsAsJpeg(std::string_view bytes);

} // namespace sg::jpeg
