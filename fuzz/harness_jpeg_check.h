#pragma once
// Arbitrary bytes as a fetched image: the fetch's decode check and the
// thumbnail's scaled decode (the Scenes window, the CSV export and the contact
// sheet). Byte 0 picks the thumbnail side, the rest is the image. Checks that
// both agree on what the bytes are: the same size from the header, a refusal
// (beyond 50 megapixels or the decoder's working memory) with the same reason
// before any decoding, a thumbnail only of an image the check finds whole,
// pixels that fill it and a bright share in range. Memory stays bounded
// whatever size a header claims (the run's RSS limit).
#include <cstdint>
#include <string>

#include "harness_common.h"
#include "jpeg/JpegCheck.h"
#include "jpeg/JpegLimits.h"
#include "review/Thumbnail.h"

namespace sg::fuzz {

inline int RunJpegCheck(const std::uint8_t* data, std::size_t size) {
    static const int sides[] = {1, 64, 160, 400};
    const int side = sides[size > 0 ? data[0] % 4 : 0];
    const std::string image = size > 0 ? Bytes(data + 1, size - 1) : std::string();

    const sg::jpeg::JpegCheck check = sg::jpeg::CheckJpeg(image);
    const sg::review::ThumbnailResult thumb =
        sg::review::DecodeThumbnail(reinterpret_cast<const std::uint8_t*>(image.data()), image.size(), side);

    Check(thumb.ok == !thumb.thumbnail.rgb.empty(), "a thumbnail without pixels, or pixels of a failed decode");
    Check(thumb.ok || !thumb.error.empty(), "a failed decode without a reason");
    Check((check.state == sg::jpeg::JpegState::TooLarge) == thumb.refused, "the check and the thumbnail disagree on a refusal");
    if (check.state == sg::jpeg::JpegState::TooLarge) {
        Check(thumb.error == check.detail, "the refusals give different reasons");
        Check(check.detail.find(std::to_string(check.width) + " x " + std::to_string(check.height)) != std::string::npos,
              "the refusal does not name the size");
        Check(static_cast<long long>(check.width) * check.height > sg::jpeg::kMaxJpegPixels ||
                  check.detail.find("MiB") != std::string::npos,
              "an image within the pixel limit refused for no working memory");
    }
    if (check.state == sg::jpeg::JpegState::NotJpeg) Check(!thumb.ok, "a thumbnail of no JPEG");
    if (check.state == sg::jpeg::JpegState::Whole) {
        // (A whole CMYK image gives no RGB thumbnail: no check that it does.)
        Check(static_cast<long long>(check.width) * check.height <= sg::jpeg::kMaxJpegPixels, "a whole image past the limit");
    }
    if (thumb.ok) {
        const sg::review::Thumbnail& t = thumb.thumbnail;
        Check(check.state == sg::jpeg::JpegState::Whole, "a thumbnail of an image the check refuses");
        Check(t.facts.width == check.width && t.facts.height == check.height, "the sizes differ");
        Check(t.width >= 1 && t.height >= 1 && t.width <= t.facts.width && t.height <= t.facts.height,
              "the thumbnail is larger than the image");
        Check(t.rgb.size() == static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 3,
              "the pixels do not fill the thumbnail");
        Check(t.facts.brightShare >= 0.0 && t.facts.brightShare <= 1.0, "a bright share out of range");
    }
    return 0;
}

} // namespace sg::fuzz
