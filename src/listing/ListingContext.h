#pragma once
// What the listing procedures work on: the state, the file channels, the main
// window, the settings, the pause, and the configured hosts.
namespace sg {
struct DownloadState;
class FileChannels;
class MainWindowPort;
class SettingsStore;
class EventLoop;
struct HostsConfig;
} // namespace sg

namespace sg::listing {
struct ListingContext {
    DownloadState& state;
    FileChannels& files;
    MainWindowPort& window;
    SettingsStore& settings;
    EventLoop& loop;
    const HostsConfig& hosts;
    // The pauses that only give a person watching the window time to read a
    // status text ("URLs Collected: "). A console has no one to read them.
    bool readingPauses = true;
};

} // namespace sg::listing
