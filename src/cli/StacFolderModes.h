#pragma once
// The modes of scenegrab-batch on a working folder of STAC items
// ("stac-items.geojson" without a gateway listing).
#include <ostream>
#include <string>

namespace sg {
class EventLoop;
}

namespace sg::download {
struct RunRequest;
struct SessionPorts;
} // namespace sg::download

namespace sg::cli {
struct CliArguments;
class ConsoleWindow;

// What the folder of the command line holds. True when it is to be read as a
// STAC folder; a folder with both listings tells so on `err` and gives false.
bool IsStacFolder(const std::string& folder, std::ostream& err);

// --list on a STAC folder: the same lines as for a gateway listing.
int RunStacListMode(const CliArguments& args, const std::string& folder, std::ostream& out, std::ostream& err);

// The batch on a STAC folder (locked by the caller) through the batch
// session, with the console's window, loop and fetcher in `ports`: the
// command line's request, its transfers side by side when it asks for more
// than one job, and the exit code of how the run ended.
int RunStacBatchMode(const CliArguments& args, const std::string& folder, ConsoleWindow& window,
                     sg::download::RunRequest request, sg::download::SessionPorts& ports);

} // namespace sg::cli
