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

struct ListingContext {
    DownloadState& state;
    FileChannels& files;
    MainWindowPort& window;
    SettingsStore& settings;
    EventLoop& loop;
    const HostsConfig& hosts;
};

} // namespace sg
