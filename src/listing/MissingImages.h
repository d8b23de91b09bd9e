#pragma once
// Which images of a listing the working folder lacks: an image file that is
// absent or empty counts as missing, as does an item without a usable name.
#include <cstdint>
#include <string>
#include <vector>

namespace sg::listing {
// The size of the file (or the file a link leads to) at `path`; 0 when there
// is none, it cannot be read or it is empty.
std::uintmax_t PresentImageSize(const std::string& path);

// True when `path` is a file (or a link to one) that is not empty.
bool ImagePresent(const std::string& path);

// The indexes `first`..`last` (counted from 1) whose image is missing from
// `folder`: entry i of `names` absent, not a plain file name, or its file
// absent or empty. `folder` ends with the path separator.
std::vector<int> MissingImages(const std::string& folder, const std::vector<std::string>& names, int first,
                               int last);

// The notice after a folder choice whose resume index lies past missing
// images: "3 images before item 8 are missing" ("" when `missing` is 0).
std::string MissingBeforeResumeText(int missing, int resumeIndex);

// Increasing indexes as comma-separated ranges: 1-3,7,9-10 (empty: "").
std::string IndexRangesText(const std::vector<int>& indexes);

} // namespace sg::listing
