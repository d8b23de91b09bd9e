#pragma once
// --stac-search of scenegrab-batch: the search of a STAC API that writes a
// working folder's "stac-items.geojson".
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --stac-search: writes FOLDER/stac-items.geojson.
int RunStacSearchMode(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace sg::cli
