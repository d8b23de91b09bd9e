#pragma once
// What the listing procedures work on: the state, the file channels, the
// controls they read and fill in, the progress they show, the dialogs, the
// end of the program, the settings, the pause, and the configured hosts.
namespace sg {
struct DownloadState;
class FileChannels;
class Dialogs;
class ProgramEnd;
class SettingsStore;
class EventLoop;
struct HostsConfig;
} // namespace sg

namespace sg::listing {
class ListingView;
class ProgressView;

struct ListingContext {
    DownloadState& state;
    FileChannels& files;
    ListingView& view;
    ProgressView& progress;
    Dialogs& dialogs;
    ProgramEnd& end;
    SettingsStore& settings;
    EventLoop& loop;
    const HostsConfig& hosts;
    // The pauses that only give a person watching the window time to read a
    // status text ("URLs Collected: "). A console has no one to read them.
    bool readingPauses = true;
};

} // namespace sg::listing
