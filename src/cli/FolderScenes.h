#pragma once
// The scenes of the working folder a reading mode of scenegrab-batch names
// (--export-csv, --contact-sheet, --timeline, --mark): read without network,
// the stored settings left alone.
#include <optional>
#include <ostream>

#include "review/SceneCatalogue.h"

namespace sg::cli {
struct CliArguments;

// The folder's scenes, from its gateway listing or its STAC items (a folder
// with both tells so on `err`, and so do the notices of its reading). Empty when the listing is of a gateway version
// the naming does not know, which is told on `err`; other failures throw.
std::optional<sg::review::SceneCatalogue> ReadFolderScenes(const CliArguments& args, std::ostream& err);

} // namespace sg::cli
