#include "cli/ExportCsvMode.h"

#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "cli/StacFolderModes.h"
#include "review/SceneCatalogue.h"
#include "review/SceneCsv.h"
#include "state/ConfigFolder.h"
#include "state/HostsConfig.h"

namespace sg::cli {

int RunExportCsvMode(const CliArguments& args, std::ostream& err) {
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
    std::size_t present = 0;
    for (const auto& row : catalogue.rows) present += row.state == sg::review::FileState::Present;
    err << "scenes: " << catalogue.rows.size() << " (" << present << " present, " << catalogue.rows.size() - present
        << " missing); decoding " << present << " images\n";

    std::vector<std::string> refusals;
    const std::vector<int> undecoded = sg::review::MeasureScenes(catalogue, 0, &refusals);
    for (std::size_t i = 0; i < undecoded.size(); ++i) {
        const int index = undecoded[i];
        err << "scene " << index << ": " << catalogue.rows[static_cast<std::size_t>(index) - 1].image
            << (refusals[i].empty() ? std::string(" does not decode as a JPEG image")
                                    : " is refused: " + refusals[i])
            << "; its width, height and shares are left empty\n";
    }
    sg::review::WriteSceneCsvFile(args.output, catalogue, sg::review::CsvRows::All, args.suggest);
    err << "written: " << args.output << '\n';
    return kExitDone;
}

} // namespace sg::cli
