#include "cli/MarkMode.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/ExitCodes.h"
#include "cli/StacFolderModes.h"
#include "review/SceneCatalogue.h"
#include "review/SceneMarks.h"
#include "state/ConfigFolder.h"
#include "state/HostsConfig.h"
#include "state/StepError.h"

namespace sg::cli {

int RunMarkMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(args.folder, ec);
    const std::string folder = ec ? args.folder : absolute.string();
    sg::review::SceneCatalogue catalogue;
    try {
        IsStacFolder(folder, err);  // tells of a folder with both listings
        catalogue = sg::review::LoadSceneCatalogue(folder, sg::LoadHostsConfig(sg::HostsFile()), args.asset);
    } catch (const sg::review::UnknownGatewayVersion& e) {
        err << "scenegrab-batch: " << e.what() << '\n';
        return kExitUnknownVersion;
    }
    std::vector<std::pair<int, sg::review::Mark>> marks;
    for (const auto& [index, word] : args.marks) {
        marks.emplace_back(index, word == "clear" ? sg::review::Mark::None : *sg::review::MarkFromText(word));
    }
    // The same save as the Scenes window's: only these scenes' lines change.
    sg::review::SetMarks(catalogue, marks);
    for (const auto& [index, word] : args.marks) {
        out << index << '\t' << catalogue.rows[static_cast<std::size_t>(index) - 1].image << '\t' << word << '\n';
    }
    out.flush();
    if (!out) throw sg::StepError("Writing to standard output failed");
    return kExitDone;
}

} // namespace sg::cli
