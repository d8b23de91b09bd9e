#include "cli/ConsoleSession.h"

#include <filesystem>
#include <system_error>

#include "listing/ListingIntake.h"
#include "state/ConfigFolder.h"
#include "state/SettingsStore.h"

namespace sg::cli {
namespace {

// A chooser reports absolute paths; a relative command-line folder is taken
// from the current folder so that the stored working folder stays usable.
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    return ec ? folder : absolute.string();
}

} // namespace

ConsoleSession::ConsoleSession(std::ostream& err, const CliArguments& arguments, SettingsUse use)
    : args(arguments),
      folder(arguments.folder.empty() ? std::string() : AbsoluteFolder(arguments.folder)),
      settings(use),
      hosts(sg::LoadHostsConfig(sg::HostsFile())),
      window(err, folder.empty() ? std::nullopt : std::optional<std::string>(folder)) {
    state.workFolder = settings.store.ReadSetting(sg::kSectionDirectories, sg::kKeyWorkfolder);
}

sg::listing::ListingContext ConsoleSession::Context(sg::EventLoop& loop) {
    // No one reads the console's status lines while they stand: the listing
    // takes no pause for a reader, in --list and in a batch alike.
    return sg::listing::ListingContext{state, files, window, window, window, window, settings.store, loop, hosts,
                                       false};
}

bool ConsoleSession::LockFolder() {
    if (folderLock) return true;
    // One run per folder: a second one is refused before it writes anything.
    try {
        folderLock.emplace(folder);
    } catch (const sg::StepError& e) {
        // In use by another run, or a lock file no run could lock.
        window.Message(e.what(), sg::MsgIcon::Critical, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
        return false;
    }
    return true;
}

bool ConsoleSession::TakeInFolder(sg::listing::ListingContext& ctx) {
    // A folder chooser offers only folders that exist; a command line may name any.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        const bool exists = std::filesystem::exists(folder, ec);
        window.Message((exists ? "Not a folder: " : "No such folder: ") + folder, sg::MsgIcon::Critical,
                       sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
        return false;
    }
    if (!LockFolder()) return false;
    if (!sg::listing::IntakeFolder(ctx, folder)) return false;
    if (args.from) window.SetText(sg::listing::ListingBox::From, *args.from);
    if (args.to) window.SetText(sg::listing::ListingBox::To, *args.to);
    return true;
}

} // namespace sg::cli
