#include "cli/ListMode.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <string>

#include "cli/CliArguments.h"
#include "cli/ConsoleSession.h"
#include "cli/ExitCodes.h"
#include "cli/StacFolderModes.h"
#include "cli/UnpausedEventLoop.h"
#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "listing/MissingImages.h"
#include "state/StepError.h"

namespace sg::cli {
namespace {

void RemoveIntermediates(const sg::DownloadState& state) {
    std::error_code ec;
    if (!state.temp0Path.empty()) std::filesystem::remove(state.temp0Path, ec);
    if (!state.tempPath.empty()) std::filesystem::remove(state.tempPath, ec);
}

} // namespace

int RunListMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    // A dry run of the listing: the stored settings stay as they are.
    ConsoleSession session(err, args, SettingsUse::ReadOnly);
    if (IsStacFolder(session.folder, err)) return RunStacListMode(args, session.folder, out, err);
    UnpausedEventLoop loop;
    sg::listing::ListingContext ctx = session.Context(loop);
    if (!session.TakeInFolder(ctx)) return kExitFailed;

    try {
        sg::listing::CreateArray(ctx, sg::listing::BoundsInBoxes(session.window));
        if (const std::optional<sg::listing::ListingError> error = sg::listing::NameImages(ctx)) {
            // An unknown gateway version: told, and the program ends with its code.
            session.window.Message(error->text, sg::MsgIcon::None, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
            return kExitUnknownVersion;
        }
    } catch (...) {
        // A listing refused (more than 32767 links, a step that failed) leaves
        // none of the intermediate files it wrote, which are as large as the
        // listing and of no use to anything.
        RemoveIntermediates(session.state);
        throw;
    }

    const sg::DownloadState& state = session.state;
    out << "data centre: " << session.window.ServerText() << '\n'
        << "gateway version: " << state.gatewayVersion << '\n'
        << "links: " << state.browseUrls.size() << '\n'
        << "names: " << state.imageNames.size() << '\n'
        << "range: " << session.window.CountCaption() << '\n';

    // The scenes of the whole listing whose image is absent or empty.
    const std::size_t count = std::max(state.browseUrls.size(), state.imageNames.size());
    out << "missing: "
        << sg::listing::IndexRangesText(sg::listing::MissingImages(state.workFolder, state.imageNames, 1, static_cast<int>(count)))
        << '\n';
    if (!state.renamedItems.empty()) out << "renamed: " << sg::listing::IndexRangesText(state.renamedItems) << '\n';

    // Scene i: its name and line i of the link file (the links without credentials).
    const std::string linkFile = state.workFolder + "dest.txt";
    sg::FileChannels& files = session.files;
    files.OpenForReading(1, linkFile);
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string link = files.AtEnd(1) ? std::string() : files.ReadLine(1);
        const std::string name = i <= state.imageNames.size() ? state.imageNames[i - 1] : std::string();
        out << i << '\t' << name << '\t' << link << '\n';
    }
    files.Close(1);
    out.flush();
    if (!out) throw sg::StepError("Writing the list to standard output failed");
    return kExitDone;
}

} // namespace sg::cli
