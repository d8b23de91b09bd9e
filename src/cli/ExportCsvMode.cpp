/*
 * Reads the folder's scenes, measures their images and only then writes the CSV, since the
 * measurements are stored in the same catalogue that the writer reads. An image that cannot be
 * decoded is reported but does not fail the export.
 */
#include "cli/ExportCsvMode.h"


#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "cli/FolderScenes.h"
#include "review/SceneCatalogue.h"
#include "review/SceneCsv.h"

namespace sg::cli {

int RunExportCsvMode(const CliArguments& args, std::ostream& err) {
    std::optional<sg::review::SceneCatalogue> scenes = ReadFolderScenes(args, err);
    if (!scenes) return kExitUnknownVersion;
    sg::review::SceneCatalogue& catalogue = *scenes;
    std::size_t present = 0;
    // The comparison adds 1 or 0; whatever is not Present counts as missing in the summary.
    for (const auto& row : catalogue.rows) present += row.state == sg::review::FileState::Present;
    err << "scenes: " << catalogue.rows.size() << " (" << present << " present, " << catalogue.rows.size() - present
        << " missing); decoding " << present << " images\n";

    std::vector<std::string> refusals;
    // Entry i of the refusals belongs to entry i of the returned indexes; an empty one means a
    // plain decoding failure.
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
