#pragma once
// --stac-search of scenegrab-batch: the search of a STAC API that writes a
// working folder's "stac-items.geojson"; and --stac-collections, the
// collections such an API offers.
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --stac-search: writes FOLDER/stac-items.geojson, holding the folder's lock.
int RunStacSearchMode(const CliArguments& args, std::ostream& out, std::ostream& err);

// --stac-collections: one line per collection, "ID<TAB>TITLE<TAB>START/END".
int RunStacCollectionsMode(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace sg::cli
