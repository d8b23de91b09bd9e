#include "review/SceneCatalogueData.h"

#include "listing/MissingImages.h"
#include "listing/PlainFileName.h"

namespace sg::review {

std::string SceneCatalogue::ImagePath(const SceneRow& row) const {
    // A name made from an odd date cell could hold a separator; such a name
    // never leaves the folder.
    return sg::listing::IsPlainFileName(row.image) ? folder + row.image : std::string();
}

void RefreshFileState(const SceneCatalogue& catalogue, SceneRow& row) {
    const FileState before = row.state;
    const std::uint64_t bytesBefore = row.bytes;
    row.state = FileState::Missing;
    row.bytes = 0;
    const std::string path = catalogue.ImagePath(row);
    if (!path.empty()) {
        const std::uintmax_t size = listing::PresentImageSize(path);
        if (size > 0) {
            row.state = FileState::Present;
            row.bytes = size;
        }
    }
    if (row.state != before || row.bytes != bytesBefore || row.state == FileState::Missing) row.facts.reset();
}

} // namespace sg::review
