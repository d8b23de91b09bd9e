/*
 * Reads the folder's scenes, has them drawn over the basemap into the output file, then reports
 * undecodable images and notes on `err` and the file's path on `out`.
 */
#include "cli/MapMode.h"

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "cli/FolderScenes.h"
#include "map/Basemap.h"
#include "map/MapFile.h"
#include "review/SceneCatalogue.h"

namespace sg::cli {

int RunMapMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::optional<sg::review::SceneCatalogue> scenes = ReadFolderScenes(args, err);
    if (!scenes) return kExitUnknownVersion;
    sg::review::SceneCatalogue& catalogue = *scenes;
    const sg::map::Basemap basemap = sg::map::Basemap::Load(sg::map::DefaultBasemapPath());
    const sg::map::FolderMapResult result = sg::map::WriteFolderMap(args.output, catalogue, args.suggest, basemap);
    for (const int index : result.unreadable) {
        // Scene numbers start at 1 and rows at 0: scene 3 is rows[2].
        err << "scene " << index << ": " << catalogue.rows[static_cast<std::size_t>(index) - 1].image
            << " does not decode as a JPEG image; it is drawn as an outline\n";
    }
    for (const QString& note : result.notes) err << "scenegrab-batch: " << note.toStdString() << '\n';
    out << args.output << '\n';
    out.flush();
    // Tested after the flush, so that a failed write of buffered text also counts.
    return out ? kExitDone : kExitFailed;
}

} // namespace sg::cli
