#pragma once
// The short texts that label a scene on a thumbnail, on screen and on paper.
#include <string>

#include "review/SceneRow.h"

namespace sg::contactsheet {

// "2000-01-15 10:22:33" from "2000-01-15T10:22:33"; "no date" when the
// listing's date cell did not read as one.
std::string AcquiredLabel(const sg::review::SceneRow& row);
// "bright 0.123"; "missing" for an image not in the folder, "not measured"
// for one not decoded (yet, or not a readable JPEG).
std::string BrightLabel(const sg::review::SceneRow& row);
// "#12 150100_102233.jpg", or "#12" when the listing names no image.
std::string NameLabel(const sg::review::SceneRow& row);

} // namespace sg::contactsheet
