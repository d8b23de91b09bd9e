#pragma once
// The modes of scenegrab-batch on a working folder of STAC items
// ("stac-items.geojson" without a gateway listing).
#include <ostream>
#include <string>

namespace sg {
class EventLoop;
}

namespace sg::download {
class PreviewWindowPort;
class UrlFetcher;
struct RunControl;
} // namespace sg::download

namespace sg::cli {
struct CliArguments;
class ConsoleWindow;

// What the folder of the command line holds. True when it is to be read as a
// STAC folder; a folder with both listings tells so on `err` and gives false.
bool IsStacFolder(const std::string& folder, std::ostream& err);

// --list on a STAC folder: the same lines as for a gateway listing.
int RunStacListMode(const CliArguments& args, const std::string& folder, std::ostream& out, std::ostream& err);

// The batch on a STAC folder, with the console's window, loop and fetcher.
int RunStacBatchMode(const CliArguments& args, const std::string& folder, ConsoleWindow& window,
                     sg::EventLoop& loop, sg::download::UrlFetcher& fetcher, sg::download::PreviewWindowPort& preview,
                     sg::download::RunControl& control);

} // namespace sg::cli
