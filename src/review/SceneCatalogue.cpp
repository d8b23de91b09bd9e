#include "review/SceneCatalogue.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "listing/ListingContext.h"
#include "listing/ListingIntake.h"
#include "listing/MissingImages.h"
#include "review/AcquisitionTime.h"
#include "review/QuietListingWindow.h"
#include "review/SceneMarks.h"
#include "review/SceneSource.h"
#include "review/Thumbnail.h"
#include "state/ChannelGuard.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/FileChannels.h"
#include "state/PasswordSeal.h"
#include "state/SettingsBackend.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "state/TextValues.h"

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

// A private folder under the system's temporary folder, removed with the
// object, where the listing procedures write their intermediate files.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scenegrab-catalogue-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw sg::StepError("Making a temporary folder for reading the listing failed: " +
                                std::string(std::strerror(errno)));
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::vector<std::string> ReadLinkLines(sg::FileChannels& files, const std::string& linkFile, std::size_t count) {
    std::vector<std::string> links;
    sg::ChannelGuard channels(files);
    channels.OpenForReading(1, linkFile);
    while (links.size() < count && !files.AtEnd(1)) links.push_back(files.ReadLine(1));
    channels.Close(1);
    return links;
}

} // namespace

SceneCatalogue LoadSceneCatalogue(const std::string& folder, const sg::HostsConfig& hosts,
                                  const std::string& stacAsset) {
    if (DetectFolderListing(folder) == FolderListing::Stac) return LoadStacCatalogue(folder, stacAsset);
    sg::DownloadState state;
    sg::FileChannels files;
    QuietListingWindow window;
    DetachedSettings backend;
    sg::PasswordSeal seal{std::filesystem::path()};
    sg::SettingsStore settings(backend, seal);
    NoWaitLoop loop;
    sg::ListingContext ctx{state, files, window, settings, loop, hosts};

    // The procedures run on a copy of the listing, so the working folder is
    // only read: a batch running on it meanwhile is not disturbed, and a
    // read-only folder can be looked through too.
    const std::string workFolder = WithSeparator(folder);
    const std::filesystem::path listing = workFolder + sg::kListingFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(listing, ec)) throw sg::StepError("No EOS Listing file in this directory");
    ScratchFolder scratch;
    std::filesystem::copy_file(listing, scratch.Path() / sg::kListingFileName, ec);
    if (ec) throw sg::StepError("Reading " + listing.string() + " failed: " + ec.message());

    try {
        if (!sg::IntakeFolder(ctx, scratch.Path().string())) {
            throw sg::StepError("No EOS Listing file in this directory");
        }
        sg::CreateArray(ctx);
        sg::CollectImageNames(ctx);
    } catch (const sg::ProgramEnded&) {
        throw UnknownGatewayVersion();
    } catch (const sg::StepError& e) {
        // The user knows the working folder, not the private copy.
        throw sg::StepError(sg::ReplaceAll(e.what(), state.WorkFolder, workFolder));
    }

    SceneCatalogue catalogue;
    catalogue.folder = workFolder;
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
        const std::uintmax_t size = PresentImageSize(path);
        if (size > 0) {
            row.state = FileState::Present;
            row.bytes = size;
        }
    }
    if (row.state != before || row.bytes != bytesBefore || row.state == FileState::Missing) row.facts.reset();
}

std::vector<int> MeasureScenes(SceneCatalogue& catalogue, unsigned threads, std::vector<std::string>* refusals) {
    std::vector<SceneRow*> todo;
    for (SceneRow& row : catalogue.rows) {
        if (row.state == FileState::Present && !row.facts) todo.push_back(&row);
    }
    if (todo.empty()) return {};
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, todo.size()));

    std::atomic<std::size_t> next{0};
    std::vector<std::string> refused(todo.size());  // each worker writes only the entries it took
    auto work = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            ImageFacts facts;
            std::string error;
            bool tooLarge = false;
            if (MeasureImage(catalogue.ImagePath(*todo[i]), facts, &error, &tooLarge)) todo[i]->facts = facts;
            else if (tooLarge) refused[i] = error;
        }
    };
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }
    std::vector<int> undecoded;
    if (refusals) refusals->clear();
    for (std::size_t i = 0; i < todo.size(); ++i) {
        if (todo[i]->facts) continue;
        undecoded.push_back(todo[i]->index);
        if (refusals) refusals->push_back(refused[i]);
    }
    return undecoded;
}

} // namespace sg::review
