/*
 * Tells whether a folder is to be read by its STAC items, and lists or downloads such a folder.
 * The list mode loads the catalogue and prints it without touching the network session. The batch
 * mode completes the caller's request, lends the session a set of parallel transfers when more
 * than one job is asked for, and turns the session's outcome into an exit code.
 */
#include "cli/StacFolderModes.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/ConsoleWindow.h"
#include "cli/ExitCodes.h"
#include "cli/TerminalText.h"
#include "download/BatchSession.h"
#include "download/RunControl.h"
#include "download/StacBatch.h"
#include "listing/MissingImages.h"
#include "net/CurlFetcher.h"
#include "net/CurlTransfers.h"
#include "review/SceneCatalogue.h"
#include "review/SceneSource.h"
#include "stac/QuerySearch.h"
#include "stac/StacItems.h"
#include "stac/StacSearch.h"
#include "state/FolderPath.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"
#include "state/WholeFile.h"

namespace sg::cli {
bool IsStacFolder(const std::string& folder, std::ostream& err) {
    switch (sg::review::DetectFolderListing(folder)) {
    case sg::review::FolderListing::Stac:
        return true;
    case sg::review::FolderListing::Both:
        err << "scenegrab-batch: " << sg::review::BothListingsNotice(folder) << '\n';
        return false;
    case sg::review::FolderListing::Gateway:
    case sg::review::FolderListing::None:
        break;
    }
    // A folder with no listing at all is answered like a gateway one, so the caller's usual intake
    // deals with it.
    return false;
}

int RunStacListMode(const CliArguments& args, const std::string& folder, std::ostream& out, std::ostream& err) {
    const sg::review::SceneCatalogue catalogue = sg::review::LoadStacCatalogue(folder, args.asset);
    for (const std::string& notice : catalogue.notices) err << "scenegrab-batch: " << notice << '\n';
    const int count = static_cast<int>(catalogue.rows.size());
    // A bound that was not given goes in as empty text, beside the folder's resume index and its
    // number of scenes.
    const sg::download::StacRange range = sg::download::StacRunRange(sg::listing::RangeBound(args.from.value_or("")),
                                                                                 sg::listing::RangeBound(args.to.value_or("")),
                                                 sg::download::StacResumeIndex(catalogue.folder), count);
    std::size_t links = 0, names = 0;
    std::vector<int> missing;
    for (const auto& row : catalogue.rows) {
        // Each comparison adds 1 or 0: three rows of which one has no link give "links: 2".
        links += !row.link.empty();
        names += !row.image.empty();
        // Taken over the whole catalogue, not just the range printed above it.
        if (row.state == sg::review::FileState::Missing) missing.push_back(row.index);
    }
    out << "data centre: " << catalogue.dataCentre << '\n'
        << "gateway version: " << catalogue.gatewayVersion << '\n'
        << "links: " << links << '\n'
        << "names: " << names << '\n'
        << "range: " << range.from << " of " << range.to << '\n'
        << "missing: " << sg::listing::IndexRangesText(missing) << '\n';
    for (const auto& row : catalogue.rows) {
        // Escaping also keeps the three columns intact: a tab inside a name is printed as \x09 and
        // a line feed as \x0a.
        out << row.index << '\t' << TerminalText(row.image) << '\t' << TerminalText(row.link) << '\n';
    }
    out.flush();
    if (!out) throw sg::StepError("Writing the list to standard output failed");
    return kExitDone;
}

// With --missing and no --from the range starts at "1"; a given --from wins over that, and with
// neither the lower bound is empty text.
int RunStacBatchMode(const CliArguments& args, const std::string& folder, ConsoleWindow& window,
                     sg::download::RunRequest request,
                     sg::download::SessionPorts& ports) {
    window.SetText(sg::listing::ListingBox::WorkFolder, WithSeparator(folder));
    // The missing images of the whole folder unless a range was given.
    request.range = {sg::listing::RangeBound(args.from.value_or(args.missing ? "1" : "")),
                     sg::listing::RangeBound(args.to.value_or(""))};
    request.folder = WithSeparator(folder);
    request.listing = sg::download::ListingKind::Stac;
    // Side by side only when asked for: one at a time through the fetcher otherwise.
    std::unique_ptr<sg::net::CurlTransfers> transfers;
    if (request.jobs > 1) {
        // The parallel transfers take over the options and cookies of the session's fetcher; one
        // of another type leaves them with default options and no cookies.
        auto* curl = dynamic_cast<sg::net::CurlFetcher*>(&ports.fetcher);
        transfers = std::make_unique<sg::net::CurlTransfers>(curl ? curl->Options() : sg::net::CurlFetcherOptions{},
                                                             curl ? curl->Cookies() : nullptr, request.jobs);
        ports.parallel = transfers.get();
    }
    // Declared after `transfers` and so destroyed before it: the caller's ports lose the pointer
    // before its object goes, also when the session throws.
    struct Released {
        sg::download::SessionPorts& ports;
        ~Released() { ports.parallel = nullptr; }  // the transfers end with this run
    } released{ports};
    const sg::download::BatchOutcome outcome = sg::download::RunBatchSession(request, ports);
    const sg::download::RunControl& control = ports.control;
    switch (outcome) {
    case sg::download::BatchOutcome::Completed:
        // A completed run can still lack images, so the ledger decides between code 0 and code 5.
        return control.ledger.ImagesMissing() ? kExitImagesMissing : kExitDone;
    case sg::download::BatchOutcome::SignInRequired:
    case sg::download::BatchOutcome::NoWorkFolder:
    case sg::download::BatchOutcome::NotStarted:
    case sg::download::BatchOutcome::UnknownGatewayVersion:
    case sg::download::BatchOutcome::Failed:
    case sg::download::BatchOutcome::Stopped:
        break;
    }
    return kExitFailed;
}

} // namespace sg::cli
