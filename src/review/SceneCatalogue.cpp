/*
 * Builds the scene rows of a folder from its listing, then measures the images those rows point to
 * in a separate, parallel step. LoadSceneCatalogue hands a STAC folder to its own loader;
 * otherwise it parses the gateway listing, fills each row and lays the saved marks over them.
 * MeasureScenes later works on that same catalogue and fills in only the facts still absent, so it
 * can be called again after more images arrive.
 */
#include "review/SceneCatalogue.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "listing/ListingIntake.h"
#include "listing/ListingRead.h"
#include "review/AcquisitionTime.h"
#include "review/SceneMarks.h"
#include "review/SceneSource.h"
#include "review/Thumbnail.h"
#include "state/FolderPath.h"
#include "state/StepError.h"
#include "state/WholeFile.h"

namespace sg::review {
namespace {

std::string ReadListingBytes(const std::string& path) {
    std::optional<std::string> bytes = sg::ReadWholeFile(path);
    if (!bytes) throw sg::StepError("Reading " + path + " failed: " + std::strerror(errno));
    return std::move(*bytes);
}

// The step of the listing's reading that stopped, as the working procedures name it.
std::string StepOf(sg::listing::ListingErrorKind kind) {
    switch (kind) {
    case sg::listing::ListingErrorKind::EmptyListing: return "Reading the first line of ";
    case sg::listing::ListingErrorKind::TooManyLinks: return "Collecting the browse links of ";
    default: return "Collecting the image names of ";
    }
}

} // namespace

SceneCatalogue LoadSceneCatalogue(const std::string& folder, const sg::HostsConfig& hosts,
                                  const std::string& stacAsset) {
    // Decided before anything else, so a STAC folder never reaches the check for a gateway listing
    // below.
    if (DetectFolderListing(folder) == FolderListing::Stac) return LoadStacCatalogue(folder, stacAsset);
    // The listing is only read: nothing is written into the working folder
    // (a batch running on it meanwhile is not disturbed, and a read-only
    // folder can be looked through too), and no login is read, since the
    // catalogue shows the links without it.
    const std::string workFolder = sg::WithSeparator(folder);
    const std::string listing = workFolder + sg::listing::kListingFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(listing, ec)) throw sg::StepError("No EOS Listing file in this directory");
    const sg::listing::ListingRead read = sg::listing::ReadListing(ReadListingBytes(listing), hosts);
    if (read.error) {
        // This message goes out as it is; the other kinds get the failed step and the listing's
        // path in front.
        if (read.error->kind == sg::listing::ListingErrorKind::UnknownGatewayVersion) {
            throw ListingUnreadable(*read.error, read.error->text);
        }
        throw ListingUnreadable(*read.error, StepOf(read.error->kind) + listing + ": " + read.error->text);
    }

    SceneCatalogue catalogue;
    catalogue.folder = workFolder;
    catalogue.dataCentre = read.centre;
    catalogue.gatewayVersion = read.gatewayVersion;
    catalogue.rows.resize(read.rows.size());
    for (std::size_t i = 0; i < read.rows.size(); ++i) {
        const sg::listing::ListingRow& scene = read.rows[i];
        SceneRow& row = catalogue.rows[i];
        row.index = static_cast<int>(i) + 1;
        row.image = scene.image;
        // Rows from nameCount on keep `acquired` as it was default-made.
        if (i < read.nameCount) row.acquired = ParseAcquisitionTime(scene.dateCell);
        row.link = scene.linkWithoutLogin;
        // Needs catalogue.folder and row.image, both set above, to build the image's path.
        RefreshFileState(catalogue, row);
    }
    // Comes after the loop because a mark is applied only where both index and image name match
    // the row.
    ApplyMarks(catalogue);
    return catalogue;
}

std::vector<int> MeasureScenes(SceneCatalogue& catalogue, unsigned threads, std::vector<std::string>* refusals) {
    // These point into catalogue.rows, so the rows must not be added, removed or moved until the
    // workers are done.
    std::vector<SceneRow*> todo;
    for (SceneRow& row : catalogue.rows) {
        if (row.state == FileState::Present && !row.facts) todo.push_back(&row);
    }
    if (todo.empty()) return {};
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, todo.size()));

    std::atomic<std::size_t> next{0};
    std::vector<std::string> refused(todo.size());  // each worker writes only the entries it took
    auto work = [&] {
        // The atomic increment gives each index to one worker alone, so no two threads write the
        // same row and no lock is needed.
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            ImageFacts facts;
            std::string error;
            bool tooLarge = false;
            if (MeasureImage(catalogue.ImagePath(*todo[i]), facts, &error, &tooLarge)) todo[i]->facts = facts;
            else if (tooLarge) refused[i] = error;
        }
    };
    {
        // The calling thread works too: 3 images on 8 cores make 2 extra threads. Leaving this
        // block joins them, so all results are in before they are read below.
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
