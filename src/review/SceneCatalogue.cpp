#include "review/SceneCatalogue.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "listing/ListingContext.h"
#include "listing/ListingIntake.h"
#include "review/AcquisitionTime.h"
#include "review/QuietListingWindow.h"
#include "review/SceneMarks.h"
#include "review/Thumbnail.h"
#include "state/ChannelGuard.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/FileChannels.h"
#include "state/PasswordSeal.h"
#include "state/SettingsBackend.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"

namespace sg::review {
namespace {

// Settings that start empty and forget what is written: the stored settings
// stay as they are, and no password is loaded, since the catalogue shows the
// links without credentials.
class DetachedSettings : public sg::SettingsBackend {
public:
    std::string Get(const std::string&, const std::string&) override { return {}; }
    void Set(const std::string&, const std::string&, const std::string&) override {}
};

// Reading a listing waits for nothing and lets no window events run.
class NoWaitLoop : public sg::EventLoop {
public:
    void Pump() override {}
    void Pause(int) override {}
    std::int64_t NowSeconds() override { return 0; }
};

std::vector<std::string> ReadLinkLines(sg::FileChannels& files, const std::string& linkFile, std::size_t count) {
    std::vector<std::string> links;
    sg::ChannelGuard channels(files);
    channels.OpenForReading(1, linkFile);
    while (links.size() < count && !files.AtEnd(1)) links.push_back(files.ReadLine(1));
    channels.Close(1);
    return links;
}

} // namespace

SceneCatalogue LoadSceneCatalogue(const std::string& folder, const sg::HostsConfig& hosts) {
    sg::DownloadState state;
    sg::FileChannels files;
    QuietListingWindow window;
    DetachedSettings backend;
    sg::PasswordSeal seal{std::filesystem::path()};
    sg::SettingsStore settings(backend, seal);
    NoWaitLoop loop;
    sg::ListingContext ctx{state, files, window, settings, loop, hosts};

    if (!sg::IntakeFolder(ctx, folder)) {
        throw sg::StepError(window.Messages().empty() ? "No EOS Listing file in this directory"
                                                      : window.Messages().back());
    }
    sg::CreateArray(ctx);
    try {
        sg::CollectImageNames(ctx);
    } catch (const sg::ProgramEnded&) {
        throw UnknownGatewayVersion();
    }

    SceneCatalogue catalogue;
    catalogue.folder = state.WorkFolder;
    catalogue.dataCentre = window.ServerText();
    catalogue.gatewayVersion = state.GatewayVersion;

    const std::size_t count = std::max(state.BrowseUrls.size(), state.ImageNames.size());
    const std::vector<std::string> links = ReadLinkLines(files, state.WorkFolder + "dest.txt", count);
    catalogue.rows.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        SceneRow& row = catalogue.rows[i];
        row.index = static_cast<int>(i) + 1;
        if (i < state.ImageNames.size()) row.image = state.ImageNames[i];
        if (i < state.DateCells.size()) row.acquired = ParseAcquisitionTime(state.DateCells[i]);
        if (i < links.size()) row.link = links[i];
        RefreshFileState(catalogue, row);
    }
    ApplyMarks(catalogue);
    return catalogue;
}

void RefreshFileState(const SceneCatalogue& catalogue, SceneRow& row) {
    const FileState before = row.state;
    const std::uint64_t bytesBefore = row.bytes;
    row.state = FileState::Missing;
    row.bytes = 0;
    const std::string path = catalogue.ImagePath(row);
    if (!path.empty()) {
        std::error_code ec;
        const std::filesystem::path file(path);
        if (std::filesystem::is_regular_file(file, ec)) {
            const std::uintmax_t size = std::filesystem::file_size(file, ec);
            if (!ec && size > 0) {
                row.state = FileState::Present;
                row.bytes = size;
            }
        }
    }
    if (row.state != before || row.bytes != bytesBefore || row.state == FileState::Missing) row.facts.reset();
}

std::vector<int> MeasureScenes(SceneCatalogue& catalogue, unsigned threads) {
    std::vector<SceneRow*> todo;
    for (SceneRow& row : catalogue.rows) {
        if (row.state == FileState::Present && !row.facts) todo.push_back(&row);
    }
    if (todo.empty()) return {};
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, todo.size()));

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            ImageFacts facts;
            if (MeasureImage(catalogue.ImagePath(*todo[i]), facts)) todo[i]->facts = facts;
        }
    };
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }
    std::vector<int> undecoded;
    for (const SceneRow* row : todo) {
        if (!row->facts) undecoded.push_back(row->index);
    }
    return undecoded;
}

} // namespace sg::review
