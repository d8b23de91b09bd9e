#include "review/SceneSource.h"

#include <filesystem>
#include <system_error>

#include "listing/ListingIntake.h"
#include "review/SceneCatalogue.h"
#include "review/SceneMarks.h"
#include "stac/StacItems.h"
#include "state/FolderPath.h"
#include "state/StepError.h"
#include "state/WholeFile.h"

namespace sg::review {
namespace {

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string ReadWhole(const std::string& path) {
    std::optional<std::string> text = sg::ReadWholeFile(path);
    if (!text) throw sg::StepError("Cannot read \"" + path + "\"");
    return std::move(*text);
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
    sg::stac::StacItems items;
    try {
        items = sg::stac::ParseItems(ReadWhole(path), assetKey);
    } catch (const sg::StepError& e) {
        throw sg::StepError(path + ": " + e.what());
    }
    catalogue.dataCentre = sg::stac::kDataCentreName;
    catalogue.gatewayVersion = items.stacVersion;
    catalogue.searchBox = items.searchBox;
    catalogue.rows.resize(items.items.size());
    for (std::size_t i = 0; i < items.items.size(); ++i) {
        const sg::stac::StacItem& item = items.items[i];
        SceneRow& row = catalogue.rows[i];
        row.index = static_cast<int>(i) + 1;
        row.image = item.image;
        row.acquired = item.acquired;
        row.link = item.link;
        row.cloud_cover = item.cloudCover;
        row.wrs_path = item.wrsPath;
        row.wrs_row = item.wrsRow;
        row.platform = item.platform;
        row.footprint = item.footprint;
        RefreshFileState(catalogue, row);
    }
    ApplyMarks(catalogue);
    return catalogue;
}

} // namespace sg::review
