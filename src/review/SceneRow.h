#pragma once
// One scene of a working folder as the catalogue shows it: what the listing
// says of it, what the folder holds of it, and the user's judgement.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg::review {

enum class FileState { Present, Missing };  // Missing: absent or empty
// What a row's image is expected to be: a gateway's browse images are JPEGs;
// a STAC item's browse asset may be a PNG preview (its image is then "ID.png").
enum class ImageFormat { Jpeg, Png };
enum class Mark { None, Keep, Reject };

// A WRS path or row as the list writes it: three digits ("064"); empty for none.
std::string WrsText(const std::optional<int>& number);

// "present" / "missing".
std::string_view FileStateText(FileState state);
// "keep", "reject", or the empty text for no mark.
std::string_view MarkText(Mark mark);
// The mark a text names ("keep", "reject"); nullopt for any other text.
std::optional<Mark> MarkFromText(std::string_view text);

// What decoding an image tells of it.
struct ImageFacts {
    int width = 0;             // full size, in pixels
    int height = 0;
    double brightShare = 0.0;  // 0..1, see BrightShare.h
    double gapShare = 0.0;     // 0..1, see GapShare.h
};

struct SceneRow {
    int index = 0;             // position in the listing, counted from 1
    std::string image;         // file name in the working folder; empty when the listing names none
    std::string acquired;      // "YYYY-MM-DDTHH:MM:SS", or empty when the date cell does not read as one
    std::string link;          // browse-product link without credentials (line `index` of "dest.txt")
    // Why `link` is empty although the scene has a browse image (a STAC
    // asset's relative href with nothing to resolve it against): "no usable
    // link: ...". Empty when the link is usable or the listing names none.
    std::string linkProblem;
    ImageFormat format = ImageFormat::Jpeg;
    // The STAC item's id as the item gives it (the image name is made from
    // it); empty for a gateway listing.
    std::string itemId;
    FileState state = FileState::Missing;
    std::uint64_t bytes = 0;   // size of the image file; 0 when missing
    // Width, height and bright share once the image has been decoded
    // (MeasureScenes, or a thumbnail's facts). Stays empty for a missing image
    // and for a present file that does not decode as a JPEG.
    std::optional<ImageFacts> facts;
    Mark mark = Mark::None;
    // What a STAC item tells of the scene; empty for a gateway listing.
    std::optional<double> cloudCover;  // eo:cloud_cover, percent
    std::optional<int> wrsPath;
    std::optional<int> wrsRow;
    // The platform as the item names it; empty for a gateway listing, whose
    // scenes are all Landsat 7.
    std::string platform;
    // The scene's outline as longitude/latitude pairs (the STAC item's
    // geometry); empty for a gateway listing.
    std::vector<std::array<double, 2>> footprint;
};

} // namespace sg::review
