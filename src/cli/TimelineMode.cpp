/*
 * Reads a folder's listing, measures its images and hands the catalogue to the chart writer; an
 * image that does not decode costs a warning on `err`, not the run.
 */
#include "cli/TimelineMode.h"


#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "cli/FolderScenes.h"
#include "review/SceneCatalogue.h"
#include "review/SceneSuggestion.h"
#include "timeline/TimelineChart.h"

namespace sg::cli {

int RunTimelineMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::optional<sg::review::SceneCatalogue> scenes = ReadFolderScenes(args, err);
    if (!scenes) return kExitUnknownVersion;
    sg::review::SceneCatalogue& catalogue = *scenes;
    for (const int index : sg::review::MeasureScenes(catalogue)) {
        // Scene numbers count from 1 and rows from 0, so scene 3 is rows[2].
        err << "scene " << index << ": " << catalogue.rows[static_cast<std::size_t>(index) - 1].image
            << " does not decode as a JPEG image; it is drawn hollow\n";
    }
    sg::timeline::WriteTimeline(args.output, catalogue, sg::review::SuggestedScenes(catalogue, args.suggest));
    out << args.output << '\n';
    // Flushing first lets a failed write to `out` show in the stream state that picks the exit
    // code.
    out.flush();
    return out ? kExitDone : kExitFailed;
}

} // namespace sg::cli
