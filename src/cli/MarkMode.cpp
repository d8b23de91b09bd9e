/*
 * Turns the words of the command line into marks, saves them in one call, then prints what was
 * saved. The printing relies on the save having thrown for an index outside the listing.
 */
#include "cli/MarkMode.h"

#include <utility>
#include <vector>

#include "cli/ExitCodes.h"
#include "cli/FolderScenes.h"
#include "review/SceneCatalogue.h"
#include "review/SceneMarks.h"
#include "state/StepError.h"

namespace sg::cli {

int RunMarkMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::optional<sg::review::SceneCatalogue> scenes = ReadFolderScenes(args, err);
    if (!scenes) return kExitUnknownVersion;
    sg::review::SceneCatalogue& catalogue = *scenes;
    std::vector<std::pair<int, sg::review::Mark>> marks;
    for (const auto& [index, word] : args.marks) {
        // The result of MarkFromText is dereferenced directly, so words other than "clear" must
        // already be known marks.
        marks.emplace_back(index, word == "clear" ? sg::review::Mark::None : *sg::review::MarkFromText(word));
    }
    // The same save as the Scenes window's: only these scenes' lines change.
    sg::review::SetMarks(catalogue, marks);
    for (const auto& [index, word] : args.marks) {
        // Index 1 is row 0; SetMarks has accepted the index by now.
        out << index << '\t' << catalogue.rows[static_cast<std::size_t>(index) - 1].image << '\t' << word << '\n';
    }
    out.flush();
    if (!out) throw sg::StepError("Writing to standard output failed");
    return kExitDone;
}

} // namespace sg::cli
