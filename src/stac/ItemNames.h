#pragma once
// The file names of STAC items' browse images: the item's id made a plain
// file name, with the extension of the image's format.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sg::stac {

// What a browse image is expected to be.
enum class ImageFormat { Jpeg, Png };

// ".jpg" or ".png".
std::string_view ExtensionOf(ImageFormat format);

// True when `id` is not empty and holds only A-Z a-z 0-9 . _ -.
bool IsSafeItemId(std::string_view id);

// The id as a file name without its extension: every character outside
// A-Z a-z 0-9 . _ - becomes "_" (each byte of a character beyond ASCII), a
// leading "." becomes "_", and an empty id is "item-N", N the item's position
// among the items read, counted from 1. "SC:AST_L1T.003:2164151" gives
// "SC_AST_L1T.003_2164151".
std::string ImageStem(std::string_view id, std::size_t position);

// Names that coincide made distinct as a listing's are: the first keeps its
// name, a later one gets "-N" before its extension, N its position counted
// from 1 ("a.jpg", "a.jpg" gives "a.jpg", "a-2.jpg").
void MakeImageNamesDistinct(std::vector<std::string>& names);

} // namespace sg::stac
