#pragma once
// The clean-up of a link line, each a single pass with the result of the
// replace-alls it stands for.
#include <string>

namespace sg::listing {
// Removes every "<A HREF=", then every ">". The first holds no '>' and its
// occurrences cannot overlap, so both go in one pass.
void StripAnchor(std::string& line);

// Replaces every "&amp;" by "&", then removes every "Image</A". Neither text
// can overlap the other or itself, and the "&" put in cannot be part of an
// "Image</A", so both go in one pass.
void FinishLink(std::string& link);

} // namespace sg::listing
