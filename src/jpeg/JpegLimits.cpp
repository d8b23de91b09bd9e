/*
 * Uses libjpeg to size up a JPEG and decide whether it may be decoded, without producing a pixel.
 * CheckJpegLimits passes the bytes to ProbeDecoder, which reads the header and, for an image in
 * several scans, starts a decoder under the memory bound. A libjpeg error jumps back into
 * ProbeDecoder, where the progress so far and the error code choose the Probe value.
 * CheckJpegLimits then turns that value and the pixel count into a refusal with its reason, or
 * into none.
 */
#include "jpeg/JpegLimits.h"

#include <csetjmp>
#include <cstdio>
#include <limits>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace sg::jpeg {
namespace {

// `pub` must stay the first member: libjpeg only knows the jpeg_error_mgr, and JumpOut casts that
// pointer back to reach `jump`.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default one ends the process.
extern "C" void JumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
extern "C" void Quiet(j_common_ptr) {}

enum class Probe { HeaderUnreadable, Fits, NeedsTooMuchMemory };

struct ProbeResult {
    Probe probe = Probe::HeaderUnreadable;
    int width = 0;
    int height = 0;
    bool severalScans = false;
    bool cmyk = false;
};

// Plain C inside: nothing with a destructor lives across the setjmp.
ProbeResult ProbeDecoder(const unsigned char* data, unsigned long size) {
    ProbeResult result;
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    // The error manager must be in place before jpeg_create_decompress, which can itself report an
    // error.
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JumpOut;
    errors.pub.output_message = Quiet;
    // Volatile because it changes between setjmp and a possible longjmp; otherwise its value after
    // the jump would be indeterminate.
    volatile bool headerRead = false;
    if (setjmp(errors.jump) != 0) {
        const bool tooMuch = errors.pub.msg_code == JERR_NO_BACKING_STORE || errors.pub.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_decompress(&cinfo);
        if (headerRead && tooMuch) result.probe = Probe::NeedsTooMuchMemory;
        else if (headerRead) result.probe = Probe::Fits;  // damaged: the decoder itself says how
        return result;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    headerRead = true;
    result.width = static_cast<int>(cinfo.image_width);
    result.height = static_cast<int>(cinfo.image_height);
    // A baseline file with 3 components whose first scan carries only 1 counts as several scans.
    result.severalScans = cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components;
    result.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (static_cast<long long>(result.width) * result.height <= kMaxJpegPixels && result.severalScans) {
        // The decoder sets up its whole-image coefficient buffer in buffered-image
        // mode and stops there; beyond the bound it fails for want of a backing store.
        cinfo.buffered_image = TRUE;
        // Set after the create call, which makes `mem`, and before the start call, which allocates
        // the coefficients. A 6000 x 4000 progressive image with 4:2:0 chroma needs about
        // 24,000,000 x 1.5 x 2 = 72,000,000 bytes, over the bound of 67,108,864.
        cinfo.mem->max_memory_to_use = kMaxJpegWorkingBytes;
        jpeg_start_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    result.probe = Probe::Fits;
    return result;
}

std::string SizeText(int width, int height) {
    const double megapixels = static_cast<double>(width) * height / 1e6;
    char text[96];
    std::snprintf(text, sizeof text, "%d x %d pixels (%.1f megapixels)", width, height, megapixels);
    return text;
}

} // namespace

JpegLimitCheck CheckJpegLimits(const unsigned char* data, std::size_t size) {
    JpegLimitCheck check;
    // unsigned long has 32 bits on some platforms, so a larger size is turned away before the cast
    // could cut it short.
    if (size == 0 || size > std::numeric_limits<unsigned long>::max()) return check;
    const ProbeResult probe = ProbeDecoder(data, static_cast<unsigned long>(size));
    if (probe.probe == Probe::HeaderUnreadable) return check;
    check.headerRead = true;
    check.width = probe.width;
    check.height = probe.height;
    check.cmyk = probe.cmyk;
    // ProbeDecoder skips the memory trial above the pixel limit and answers Fits, so this test
    // must refuse such images itself. Exactly 50,000,000 pixels, such as 10000 x 5000, still pass.
    if (static_cast<long long>(probe.width) * probe.height > kMaxJpegPixels) {
        check.refused = true;
        check.reason = "the image is " + SizeText(probe.width, probe.height) + ", more than the " +
                       std::to_string(kMaxJpegPixels / 1'000'000) + " megapixels of any browse image";
    } else if (probe.probe == Probe::NeedsTooMuchMemory) {
        check.refused = true;
        check.reason = "the image is " + SizeText(probe.width, probe.height) +
                       " in several scans, which would take the decoder more than " +
                       std::to_string(kMaxJpegWorkingBytes >> 20) + " MiB";
    }
    return check;
}

} // namespace sg::jpeg
