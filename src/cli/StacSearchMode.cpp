#include "cli/StacSearchMode.h"

#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/ExitCodes.h"
#include "net/CurlFetcher.h"
#include "stac/QuerySearch.h"
#include "stac/StacItems.h"
#include "stac/StacSearch.h"
#include "state/FolderPath.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"
#include "state/WholeFile.h"

namespace sg::cli {
namespace {

std::string ReadQueryFile(const std::string& path) {
    std::optional<std::string> text = sg::ReadWholeFile(path);
    if (!text) throw sg::StepError("Cannot read the query file \"" + path + "\"");
    return std::move(*text);
}

} // namespace

int RunStacSearchMode(const CliArguments& args, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(args.folder, ec)) {
        err << "scenegrab-batch: no such folder: " << args.folder << '\n';
        return kExitFailed;
    }
    sg::stac::SearchParameters parameters;
    parameters.collections = args.collections;
    parameters.bbox = args.bbox;
    parameters.datetime = args.datetime;
    parameters.limit = args.limit;
    if (!args.queryFile.empty()) {
        const sg::stac::QueryBoxAndDates query = sg::stac::ReadQuerySearch(ReadQueryFile(args.queryFile));
        parameters.bbox = query.bbox;
        parameters.datetime = query.datetime;
    }
    sg::net::CurlFetcher fetcher;
    auto fetch = [&fetcher](const sg::stac::SearchRequest& request) {
        const sg::download::HttpAnswer answer = fetcher.Send(sg::download::HttpRequest{request.url, request.method, request.body, true});
        return sg::stac::SearchAnswer{answer.status, answer.body};
    };
    auto progress = [&err](std::size_t page, std::size_t items) {
        err << "page " << page << ": " << items << " items\n" << std::flush;
    };
    const sg::stac::SearchResult result = sg::stac::SearchAllPages(
        args.stacUrl, parameters, args.maxItems ? static_cast<std::size_t>(*args.maxItems) : 0, fetch, progress);
    const std::string path = WithSeparator(args.folder) + sg::stac::kItemsFileName;
    sg::ReplaceFile(path, result.collection, sg::ReplaceOptions::Synced());
    out << "items: " << result.items << '\n' << "pages: " << result.pages << '\n' << "written: " << path << '\n';
    out.flush();
    return out ? kExitDone : kExitFailed;
}

} // namespace sg::cli
