/*
 * Reads the folder's scenes, has them all drawn into the output, and prints the resulting file
 * names. Page progress goes to the error stream, so standard output carries file names only.
 */
#include "cli/ContactSheetMode.h"

#include <numeric>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "cli/FolderScenes.h"
#include "contactsheet/ContactSheet.h"
#include "review/SceneCatalogue.h"

namespace sg::cli {

int RunContactSheetMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::optional<sg::review::SceneCatalogue> scenes = ReadFolderScenes(args, err);
    if (!scenes) return kExitUnknownVersion;
    sg::review::SceneCatalogue& catalogue = *scenes;

    // Scene indexes count from 1, so a catalogue of three rows asks for 1, 2 and 3.
    std::vector<int> indexes(catalogue.rows.size());
    std::iota(indexes.begin(), indexes.end(), 1);
    const sg::contactsheet::SheetResult result = sg::contactsheet::WriteContactSheet(
        args.output, catalogue, indexes, [&err](int page, int pages) {
            err << "contact sheet: page " << page << " of " << pages << '\n' << std::flush;
        });
    for (const std::string& file : result.files) out << file << '\n';
    out.flush();
    // A failed write of the names gives the failure code although the sheets exist by then.
    return out ? kExitDone : kExitFailed;
}

} // namespace sg::cli
