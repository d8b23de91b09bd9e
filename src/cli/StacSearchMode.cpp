/*
 * Searches a STAC API into a folder's items file, or prints the collections the API offers. Both
 * modes send their requests through one adapter around the curl fetcher. A search goes from
 * checking the folder and gathering the parameters to taking the lock, planning, and writing page
 * by page with progress on `err`; the totals go to `out` at the end.
 */
#include "cli/StacSearchMode.h"

#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "net/CurlFetcher.h"
#include "stac/QuerySearch.h"
#include "stac/StacCollections.h"
#include "stac/StacItems.h"
#include "stac/StacSearch.h"
#include "state/FolderLock.h"
#include "state/FolderPath.h"
#include "state/StepError.h"
#include "state/WholeFile.h"

namespace sg::cli {
namespace {

std::string ReadQueryFile(const std::string& path) {
    std::optional<std::string> text = sg::ReadWholeFile(path);
    if (!text) throw sg::StepError("Cannot read the query file \"" + path + "\"");
    return std::move(*text);
}

// The returned function holds only a reference, so the fetcher must outlive it. The HTTP status is
// handed on unjudged.
sg::stac::SearchFetch FetchThrough(sg::net::CurlFetcher& fetcher) {
    return [&fetcher](const sg::stac::SearchRequest& request) {
        const sg::download::HttpAnswer answer =
            fetcher.Send(sg::download::HttpRequest{request.url, request.method, request.body, true});
        return sg::stac::SearchAnswer{answer.status, answer.body};
    };
}

} // namespace

int RunStacSearchMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // With `ec` a path that cannot be examined counts as no folder instead of throwing.
    if (!std::filesystem::is_directory(args.folder, ec)) {
        err << "scenegrab-batch: no such folder: " << args.folder << '\n';
        return kExitFailed;
    }
    sg::stac::SearchParameters parameters;
    parameters.collections = args.collections;
    parameters.bbox = args.bbox;
    parameters.datetime = args.datetime;
    parameters.limit = args.limit;
    parameters.maxCloud = args.maxCloud;
    if (!args.queryFile.empty()) {
        const sg::stac::QueryBoxAndDates query = sg::stac::ReadQuerySearch(ReadQueryFile(args.queryFile));
        // The query file replaces both the box and the dates of the command line; collections,
        // limit and cloud cover stay.
        parameters.bbox = query.bbox;
        parameters.datetime = query.datetime;
    }
    // The folder's items file is the folder's listing: one run at a time writes it.
    std::optional<sg::FolderLock> lock;
    try {
        // The lock lives in the function's scope, so it is held until the totals are printed.
        lock.emplace(args.folder);
    } catch (const sg::FolderInUse& e) {
        err << "scenegrab-batch: " << e.what() << '\n';
        return kExitFailed;
    }
    sg::net::CurlFetcher fetcher;
    const sg::stac::SearchFetch fetch = FetchThrough(fetcher);
    const sg::stac::SearchPlan plan = sg::stac::PlanSearch(args.stacUrl, fetch, parameters.maxCloud.has_value());
    if (!plan.notice.empty()) err << "scenegrab-batch: " << plan.notice << '\n';
    sg::stac::SearchOptions options;
    // Without a maximum on the command line the search gets 0.
    options.maxItems = args.maxItems ? static_cast<std::size_t>(*args.maxItems) : 0;
    options.progress = [&err](std::size_t page, std::size_t items) {
        err << "page " << page << ": " << items << " items\n" << std::flush;
    };
    const std::string path = WithSeparator(args.folder) + sg::stac::kItemsFileName;
    sg::stac::SearchResult result = sg::stac::SearchToFile(plan, parameters, options, fetch, path);
    result.notice.clear();  // told above
    for (const std::string& notice : result.Notices(parameters)) err << "scenegrab-batch: " << notice << '\n';
    out << "items: " << result.items << '\n' << "pages: " << result.pages << '\n' << "written: " << path << '\n';
    out.flush();
    // The items file is already written here: failing output changes the exit code, not the file.
    return out ? kExitDone : kExitFailed;
}

// Writes nothing to a folder, so it takes no lock.
int RunStacCollectionsMode(const CliArguments& args, std::ostream& out, std::ostream&) {
    sg::net::CurlFetcher fetcher;
    for (const sg::stac::CollectionEntry& entry : sg::stac::ListCollections(args.stacUrl, FetchThrough(fetcher))) {
        out << sg::stac::CollectionLine(entry) << '\n';
    }
    out.flush();
    if (!out) throw sg::StepError("Writing the collections to standard output failed");
    return kExitDone;
}

} // namespace sg::cli
