#pragma once
// A working folder's scenes as the catalogue shows them: the facts of its
// listing and one row per scene, each with what the folder holds of it. LoadSceneCatalogue (SceneCatalogue.h) and
// LoadStacCatalogue (SceneSource.h) read one.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "review/SceneRow.h"

namespace sg::review {

struct SceneCatalogue {
    std::string folder;          // the working folder, with its trailing '/'
    std::string dataCentre;      // as the listing's first line gives it, "undetermined" when unknown
    std::string gatewayVersion;
    std::vector<SceneRow> rows;  // rows[i].index == i + 1
    // The box (west, south, east, north) of the search that wrote the folder's
    // STAC items; nullopt when none is recorded.
    std::optional<std::array<double, 4>> searchBox;
    // What reading the listing found worth telling (STAC items skipped, items
    // without an acquisition time), one line each; the window shows them in
    // panel 2, the console on standard error.
    std::vector<std::string> notices;

    // The full path of a row's image ("" when the row names no usable file).
    std::string ImagePath(const SceneRow& row) const;
};

// Refreshes the file state and size of one row from the folder (after a
// download, say); drops its facts when the file changed state.
void RefreshFileState(const SceneCatalogue& catalogue, SceneRow& row);

} // namespace sg::review
