#include "cli/ContactSheetMode.h"

#include <filesystem>
#include <numeric>
#include <system_error>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "cli/StacFolderModes.h"
#include "contactsheet/ContactSheet.h"
#include "review/SceneCatalogue.h"
#include "state/ConfigFolder.h"
#include "state/HostsConfig.h"

namespace sg::cli {

int RunContactSheetMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(args.folder, ec);
    const sg::HostsConfig hosts = sg::LoadHostsConfig(sg::HostsFile());
    sg::review::SceneCatalogue catalogue;
    try {
        IsStacFolder(ec ? args.folder : folder.string(), err);  // tells of a folder with both listings
        catalogue = sg::review::LoadSceneCatalogue(ec ? args.folder : folder.string(), hosts, args.asset);
    } catch (const sg::review::UnknownGatewayVersion& e) {
        err << "scenegrab-batch: " << e.what() << '\n';
        return kExitUnknownVersion;
    }

    std::vector<int> indexes(catalogue.rows.size());
    std::iota(indexes.begin(), indexes.end(), 1);
    const sg::sheet::SheetResult result = sg::sheet::WriteContactSheet(
        args.output, catalogue, indexes, [&err](int page, int pages) {
            err << "contact sheet: page " << page << " of " << pages << '\n' << std::flush;
        });
    for (const std::string& file : result.files) out << file << '\n';
    out.flush();
    return out ? kExitDone : kExitFailed;
}

} // namespace sg::cli
