/*
 * Loads the scenes of the command line's folder and passes the reading's notices to `err`; a
 * listing of unknown gateway version gives an empty result instead of an exception.
 */
#include "cli/FolderScenes.h"

#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/StacFolderModes.h"
#include "state/ConfigFolder.h"
#include "state/HostsConfig.h"

namespace sg::cli {

std::optional<sg::review::SceneCatalogue> ReadFolderScenes(const CliArguments& args, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(args.folder, ec);
    // If the path cannot be made absolute, the folder is used as typed.
    const std::string folder = ec ? args.folder : absolute.string();
    try {
        IsStacFolder(folder, err);  // tells of a folder with both listings
        sg::review::SceneCatalogue catalogue =
            sg::review::LoadSceneCatalogue(folder, sg::LoadHostsConfig(sg::HostsFile()), args.asset);
        for (const std::string& notice : catalogue.notices) err << "scenegrab-batch: " << notice << '\n';
        return catalogue;
    } catch (const sg::review::ListingUnreadable& e) {
        // Other unreadable listings go on to the caller as exceptions.
        if (e.Error().kind != sg::listing::ListingErrorKind::UnknownGatewayVersion) throw;
        err << "scenegrab-batch: " << e.what() << '\n';
        return std::nullopt;
    }
}

} // namespace sg::cli
