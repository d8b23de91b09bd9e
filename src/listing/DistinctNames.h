#pragma once
// Image names made distinct: the naming rule keeps minutes only from 2006 on,
// so scenes a few seconds apart can get one name. Each would then be taken for
// the other's image.
#include <string>
#include <vector>

namespace sg::listing {
// Keeps the rule's name for the first item that gets it (files saved under it
// stay valid); a later item whose name is taken gets "-N" put before its
// ".jpg" (or ".png"; before the end when it has none), N its index counted from 1:
// 15012006_1022.jpg becomes 15012006_1022-4.jpg for item 4. Names taken by an
// earlier item in either way count as taken. Returns the indexes so renamed,
// increasing.
std::vector<int> MakeNamesDistinct(std::vector<std::string>& names);

} // namespace sg::listing
