/*
 * Finds out which listing file a folder holds and turns the items of a STAC search into catalogue
 * rows. The loader fills the rows through a callback while the items file is read, then takes over
 * the facts about the whole file, settles the image names, and only then looks up file states and
 * marks. That order matters, because marks are matched by index and image name.
 */
#include "review/SceneSource.h"

#include <filesystem>
#include <system_error>

#include "listing/ListingIntake.h"
#include "review/SceneMarks.h"
#include "stac/StacItems.h"
#include "state/FolderPath.h"
#include "state/StepError.h"

namespace sg::review {
namespace {

// The error_code overload does not throw, so a path that cannot be examined counts as no file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

FolderListing DetectFolderListing(const std::string& folder) {
    const std::string base = WithSeparator(folder);
    const bool gateway = IsFile(base + sg::listing::kListingFileName);
    const bool stac = IsFile(base + sg::stac::kItemsFileName);
    if (gateway && stac) return FolderListing::Both;
    if (gateway) return FolderListing::Gateway;
    if (stac) return FolderListing::Stac;
    return FolderListing::None;
}

std::string BothListingsNotice(const std::string& folder) {
    return WithSeparator(folder) + " holds both \"" + sg::listing::kListingFileName + "\" and " + sg::stac::kItemsFileName +
           "; the gateway listing is used";
}

SceneCatalogue LoadStacCatalogue(const std::string& folder, const std::string& assetKey) {
    SceneCatalogue catalogue;
    catalogue.folder = WithSeparator(folder);
    const std::string path = catalogue.folder + sg::stac::kItemsFileName;
    // Each item becomes its row as it is read; nothing else of the file is kept.
    sg::stac::StacItemsFacts facts;
    // A StepError from the reader is thrown again with the file's path in front, so the message
    // tells which file failed; the half-filled catalogue is dropped.
    try {
        facts = sg::stac::ReadItemsFile(path, assetKey, [&catalogue](sg::stac::StacItem&& item) {
            SceneRow& row = catalogue.rows.emplace_back();
            // Counted after the row was added, so the first item gets 1 and the numbers run
            // without gaps over the items handed over.
            row.index = static_cast<int>(catalogue.rows.size());
            row.image = std::move(item.image);
            row.format = item.format == sg::stac::ImageFormat::Png ? ImageFormat::Png : ImageFormat::Jpeg;
            row.itemId = std::move(item.id);
            row.acquired = std::move(item.acquired);
            row.link = std::move(item.link);
            row.linkProblem = std::move(item.linkProblem);
            row.cloudCover = item.cloudCover;
            row.wrsPath = item.wrsPath;
            row.wrsRow = item.wrsRow;
            row.platform = std::move(item.platform);
            row.footprint = std::move(item.footprint);
        });
    } catch (const sg::StepError& e) {
        throw sg::StepError(path + ": " + e.what());
    }
    catalogue.rows.shrink_to_fit();
    catalogue.dataCentre = sg::stac::kDataCentreName;
    catalogue.gatewayVersion = std::move(facts.stacVersion);
    catalogue.searchBox = facts.searchBox;
    for (std::string& notice : facts.notices) catalogue.notices.push_back(path + ": " + notice);

    std::vector<std::string> names;
    names.reserve(catalogue.rows.size());
    // The names are moved out, made distinct as one list and moved back by position; until the
    // loop below ends, the rows hold no dependable image name, so nothing may read them here.
    for (SceneRow& row : catalogue.rows) names.push_back(std::move(row.image));
    sg::stac::MakeImageNamesDistinct(names);
    for (std::size_t i = 0; i < names.size(); ++i) catalogue.rows[i].image = std::move(names[i]);
    names = {};

    for (SceneRow& row : catalogue.rows) RefreshFileState(catalogue, row);
    // Must follow the renaming: a mark line counts only if its image equals the row's final name.
    ApplyMarks(catalogue);
    return catalogue;
}

} // namespace sg::review
