#pragma once
// What every working mode of scenegrab-batch shares: the settings and hosts of
// the desktop program, the state, the two file channels and the console window,
// and the intake of the folder named on the command line.
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliArguments.h"
#include "cli/ConsoleSettings.h"
#include "cli/ConsoleWindow.h"
#include "listing/ListingContext.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/FolderLock.h"
#include "state/HostsConfig.h"

namespace sg {
class EventLoop;
}

namespace sg::cli {

class ConsoleSession {
public:
    // Reads hosts.ini and, as the window does at start, the stored working
    // folder. With SettingsUse::ReadOnly nothing the session does changes the
    // stored settings (the working folder included).
    ConsoleSession(std::ostream& err, const CliArguments& args, SettingsUse use = SettingsUse::ReadWrite);

    sg::listing::ListingContext Context(sg::EventLoop& loop);

    // The intake of the folder as if chosen in the folder chooser, then the
    // From and To texts of the command line. The folder is locked first, for
    // the life of the session: false, with a message naming the process that
    // holds it, when another run has it. False too when the folder does not
    // exist or holds no listing (its message was shown). Failing steps throw
    // StepError.
    bool TakeInFolder(sg::listing::ListingContext& ctx);
    // Locks the folder for the life of the session (see FolderLock); false,
    // with the message naming the holder, when another run has it.
    bool LockFolder();

    const CliArguments& args;
    std::string folder;  // the command line's folder, made absolute
    ConsoleSettings settings;
    sg::HostsConfig hosts;
    sg::DownloadState state;
    sg::FileChannels files;
    ConsoleWindow window;
    std::optional<sg::FolderLock> folderLock;  // held from the intake on
};

} // namespace sg::cli
