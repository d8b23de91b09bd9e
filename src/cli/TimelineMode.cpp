#include "cli/TimelineMode.h"

#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "cli/StacFolderModes.h"
#include "review/SceneCatalogue.h"
#include "review/SceneSuggestion.h"
#include "state/ConfigFolder.h"
#include "state/HostsConfig.h"
#include "timeline/TimelineChart.h"

namespace sg::cli {

int RunTimelineMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(args.folder, ec);
    sg::review::SceneCatalogue catalogue;
    try {
        IsStacFolder(ec ? args.folder : folder.string(), err);  // tells of a folder with both listings
        catalogue = sg::review::LoadSceneCatalogue(ec ? args.folder : folder.string(),
                                                   sg::LoadHostsConfig(sg::HostsFile()), args.asset);
    } catch (const sg::review::UnknownGatewayVersion& e) {
        err << "scenegrab-batch: " << e.what() << '\n';
        return kExitUnknownVersion;
    }
    for (const int index : sg::review::MeasureScenes(catalogue)) {
        err << "scene " << index << ": " << catalogue.rows[static_cast<std::size_t>(index) - 1].image
            << " does not decode as a JPEG image; it is drawn hollow\n";
    }
    sg::timeline::WriteTimeline(args.output, catalogue, sg::review::SuggestedScenes(catalogue, args.suggest));
    out << args.output << '\n';
    out.flush();
    return out ? kExitDone : kExitFailed;
}

} // namespace sg::cli
