#include "review/SceneCatalogueData.h"

#include "listing/PlainFileName.h"

namespace sg::review {

std::string SceneCatalogue::ImagePath(const SceneRow& row) const {
    // A name made from an odd date cell could hold a separator; such a name
    // never leaves the folder.
    return sg::listing::IsPlainFileName(row.image) ? folder + row.image : std::string();
}

} // namespace sg::review
