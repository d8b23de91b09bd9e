#pragma once
// The command line of scenegrab-batch:
//   scenegrab-batch --list [--from N] [--to M] FOLDER
//   scenegrab-batch --login CENTRE USER        (password on standard input)
//   scenegrab-batch --contact-sheet OUT FOLDER (OUT: .pdf or .png)
//   scenegrab-batch --timeline OUT [--suggest month|season|year] FOLDER
//                                              (OUT: .png, .svg or .pdf)
//   scenegrab-batch --map OUT FOLDER           (OUT: .png, .svg or .pdf)
//   scenegrab-batch [--engine browser|fetcher] [--from N] [--to M] [--missing] [--report FILE] FOLDER
//                                              (a full batch run)
//   scenegrab-batch --export-csv OUT [--suggest month|season|year] FOLDER
//                                              (the scene list as CSV)
//   scenegrab-batch --stac-search URL [--collection ID]... [--bbox W,S,E,N]
//                   [--datetime FROM/TO] [--query FILE] [--limit N] [--max-items N] FOLDER
//   scenegrab-batch --mark N=keep|reject|clear[,M=...] FOLDER
//   scenegrab-batch --help
//   scenegrab-batch --version
// --verbose, with any mode, also lets the web engine's own messages through.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "review/SceneSuggestion.h"

namespace sg::cli {

enum class Mode {
    Batch, List, Login, Help, ExportCsv, Version, ContactSheet, StacSearch, Mark, Timeline, StacCollections, Map
};

// What loads the gateway's pages in a batch and gives their titles: the
// embedded browser (Qt WebEngine), or the URL fetcher with an HTML parser.
enum class Engine { Browser, Fetcher };

struct CliArguments {
    Mode mode = Mode::Batch;
    std::optional<std::string> from;  // texts exactly as typed
    std::optional<std::string> to;
    Engine engine = Engine::Browser;  // Batch
    std::string folder;               // Batch, List, ExportCsv, ContactSheet
    std::string output;               // ExportCsv, ContactSheet, Timeline, Map: the file to write
    std::string centre;               // Login: one of the eight, in capitals
    std::string user;                 // Login
    bool verbose = false;             // the web engine's messages on standard error
    bool missing = false;             // Batch: only the items whose image is missing
    std::string report;               // Batch: a copy of the run report (empty: none)
    // A STAC folder: the asset to take the browse link from (empty: the usual choice).
    std::string asset;                // Batch, List, ExportCsv, ContactSheet
    double paceSeconds = 1.0;         // Batch on a STAC folder: seconds between two requests
    int jobs = 1;                     // Batch on a STAC folder: browse images fetched at once
    // StacSearch
    std::string stacUrl;
    std::vector<std::string> collections;
    std::optional<std::array<double, 4>> bbox;  // west, south, east, north
    std::string datetime;
    std::string queryFile;
    std::optional<int> limit;
    std::optional<int> maxItems;
    std::optional<int> maxCloud;  // percent, 0..100
    // ExportCsv, Timeline: the period whose most usable scene is suggested.
    sg::review::SuggestPeriod suggest = sg::review::SuggestPeriod::Month;
    // Mark: each scene's index and "keep", "reject" or "clear", in the order given.
    std::vector<std::pair<int, std::string>> marks;
};

// The marks of --mark: "N=keep|reject|clear" items separated by commas; the
// empty text, or what is wrong with them.
std::string ParseMarkList(const std::string& text, std::vector<std::pair<int, std::string>>& marks);

struct ParseResult {
    std::optional<CliArguments> arguments;  // nullopt: wrong usage
    std::string error;                      // what was wrong
    bool showUsage = true;                  // the error is not enough without the usage text
};

// The eight data centres credentials can be stored for, by their names in capitals.
bool IsLoginCentre(const std::string& centre);
// The data centre named in any case ("edc" is "EDC"); nullopt for any other name.
std::optional<std::string> LoginCentreNamed(const std::string& name);

ParseResult ParseArguments(const std::vector<std::string>& args);  // without the program name
std::string UsageText();

} // namespace sg::cli
