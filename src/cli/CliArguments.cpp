#include "cli/CliArguments.h"

#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "contactsheet/ContactSheet.h"
#include "state/DataCentres.h"
#include "stac/StacSearch.h"
#include "timeline/TimelineFormat.h"

namespace sg::cli {
namespace {


ParseResult Wrong(std::string error) { return ParseResult{std::nullopt, std::move(error)}; }

// The name of an option given as "--name VALUE" or "--name=VALUE"; empty for any other word.
std::string ValuedOption(const std::string& arg) {
    for (const std::string name : {"--from", "--to", "--engine", "--suggest"}) {
        if (arg == name || arg.rfind(name + "=", 0) == 0) return name;
    }
    return std::string();
}

// The options of a STAC search and of a STAC folder, each "--name VALUE" or
// "--name=VALUE"; --collection may be given more than once.
constexpr const char* kStacOptions[] = {"--stac-search", "--collection", "--bbox", "--datetime", "--query",
                                        "--limit",       "--max-items",  "--pace", "--asset"};

std::string StacOption(const std::string& arg) {
    for (const std::string name : kStacOptions) {
        if (arg == name || arg.rfind(name + "=", 0) == 0) return name;
    }
    return std::string();
}

std::optional<double> NumberOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> CountOf(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < 1) return std::nullopt;
    return value;
}

// Takes the value of a STAC option into `result`; an error text, or empty.
std::string TakeStacOption(const std::string& name, const std::string& value, CliArguments& result,
                           std::vector<std::string>& seen) {
    if (value.empty()) return name + " needs a value";
    if (name != "--collection") {
        for (const std::string& s : seen) {
            if (s == name) return name + " given twice";
        }
        seen.push_back(name);
    }
    if (name == "--stac-search") {
        result.stacUrl = value;
    } else if (name == "--collection") {
        result.collections.push_back(value);
    } else if (name == "--bbox") {
        result.bbox = sg::stac::ParseBbox(value);
        if (!result.bbox) return "--bbox needs WEST,SOUTH,EAST,NORTH in degrees, south not above north: " + value;
    } else if (name == "--datetime") {
        result.datetime = value;
    } else if (name == "--query") {
        result.queryFile = value;
    } else if (name == "--limit" || name == "--max-items") {
        const std::optional<int> count = CountOf(value);
        if (!count) return name + " needs a whole number of at least 1: " + value;
        (name == "--limit" ? result.limit : result.maxItems) = count;
    } else if (name == "--pace") {
        const std::optional<double> pace = NumberOf(value);
        if (!pace || *pace < 0 || *pace > 3600) return "--pace needs seconds from 0 to 3600: " + value;
        result.paceSeconds = *pace;
    } else if (name == "--asset") {
        result.asset = value;
    }
    return std::string();
}

bool Seen(const std::vector<std::string>& seen, const char* name) {
    for (const std::string& s : seen) {
        if (s == name) return true;
    }
    return false;
}

} // namespace

bool IsLoginCentre(const std::string& centre) {
    return sg::DataCentreNamed(centre) != nullptr;
}

std::optional<std::string> LoginCentreNamed(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!IsLoginCentre(upper)) return std::nullopt;
    return upper;
}

std::string ParseMarkList(const std::string& text, std::vector<std::pair<int, std::string>>& marks) {
    marks.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t eq = item.find('=');
        const std::string number = item.substr(0, eq);
        const std::string word = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        if (eq == std::string::npos || number.empty() || number.size() > 5 ||
            number.find_first_not_of("0123456789") != std::string::npos) {
            return "--mark takes N=keep|reject|clear items separated by commas, not \"" + item + "\"";
        }
        const int index = std::stoi(number);
        if (index < 1 || index > 32767) return "--mark: no scene has the index " + number;
        if (word != "keep" && word != "reject" && word != "clear") {
            return "--mark: unknown mark \"" + word + "\" for scene " + number + " (keep, reject or clear)";
        }
        for (const auto& [seen, unused] : marks) {
            if (seen == index) return "--mark: scene " + number + " given twice";
        }
        marks.emplace_back(index, word);
        if (comma == std::string::npos) return std::string();
        start = comma + 1;
    }
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
    CliArguments result;
    bool list = false, login = false, exportCsv = false, sheet = false, timeline = false, help = false, version = false,
         optionsEnded = false, mark = false;
    std::optional<std::string> engine, suggest;
    std::vector<std::string> positional;
    std::vector<std::string> stacSeen;  // the STAC options given

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--list") {
            if (list) return Wrong("--list given twice");
            list = true;
        } else if (arg == "--login") {
            if (login) return Wrong("--login given twice");
            login = true;
        } else if (arg == "--export-csv" || arg.rfind("--export-csv=", 0) == 0) {
            if (exportCsv) return Wrong("--export-csv given twice");
            exportCsv = true;
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                result.output = arg.substr(eq + 1);
            } else {
                if (i + 1 >= args.size()) return Wrong("--export-csv needs a file to write");
                result.output = args[++i];
            }
            if (result.output.empty()) return Wrong("--export-csv needs a file to write");
        } else if (arg == "--mark" || arg.rfind("--mark=", 0) == 0) {
            if (mark) return Wrong("--mark given twice");
            mark = true;
            const std::size_t eq = arg.find('=');
            std::string value;
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            }
            if (value.empty()) return Wrong("--mark needs N=keep|reject|clear");
            const std::string error = ParseMarkList(value, result.marks);
            if (!error.empty()) {
                ParseResult wrong = Wrong(error);
                wrong.showUsage = false;
                return wrong;
            }
        } else if (arg == "--verbose") {
            result.verbose = true;
        } else if (arg == "--contact-sheet" || arg.rfind("--contact-sheet=", 0) == 0) {
            if (sheet) return Wrong("--contact-sheet given twice");
            sheet = true;
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                result.output = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                result.output = args[++i];
            }
            if (result.output.empty()) return Wrong("--contact-sheet needs a file name");
        } else if (arg == "--timeline" || arg.rfind("--timeline=", 0) == 0) {
            if (timeline) return Wrong("--timeline given twice");
            timeline = true;
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                result.output = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                result.output = args[++i];
            }
            if (result.output.empty()) return Wrong("--timeline needs a file name");
        } else if (arg == "--missing") {
            if (result.missing) return Wrong("--missing given twice");
            result.missing = true;
        } else if (arg == "--report" || arg.rfind("--report=", 0) == 0) {
            if (!result.report.empty()) return Wrong("--report given twice");
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                result.report = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                result.report = args[++i];
            }
            if (result.report.empty()) return Wrong("--report needs a file to write");
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (const std::string stac = StacOption(arg); !stac.empty()) {
            const std::size_t eq = arg.find('=');
            std::string value;
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            }
            if (stac == "--collection") stacSeen.push_back(stac);
            const std::string error = TakeStacOption(stac, value, result, stacSeen);
            if (!error.empty()) return Wrong(error);
        } else if (const std::string name = ValuedOption(arg); !name.empty()) {
            std::optional<std::string>& slot = name == "--from"     ? result.from
                                               : name == "--to"     ? result.to
                                               : name == "--engine" ? engine
                                                                    : suggest;
            if (slot) return Wrong(name + " given twice");
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                slot = arg.substr(eq + 1);
            } else {
                if (i + 1 >= args.size()) return Wrong(name + " needs a value");
                slot = args[++i];
            }
        } else {
            return Wrong("unknown option " + arg);
        }
    }

    if (help || version) {
        result.mode = help ? Mode::Help : Mode::Version;
        return ParseResult{result, ""};
    }
    const bool search = Seen(stacSeen, "--stac-search");
    if (list + login + exportCsv + sheet + timeline + search + mark > 1) {
        return Wrong("--list, --login, --export-csv, --contact-sheet, --timeline, --stac-search and --mark cannot be "
                     "combined");
    }
    if (mark && (result.from || result.to || result.missing || !result.report.empty() || engine || !stacSeen.empty())) {
        return Wrong("--mark takes no other option, only the folder");
    }
    // The modes that only read the folder and write one file of it.
    const bool folderFile = exportCsv || sheet || timeline;
    for (const char* name : {"--collection", "--bbox", "--datetime", "--query", "--limit", "--max-items"}) {
        if (!search && Seen(stacSeen, name)) return Wrong(std::string(name) + " goes with --stac-search only");
    }
    if (search) {
        if (result.from || result.to || result.missing || !result.report.empty() || engine ||
            Seen(stacSeen, "--pace") || Seen(stacSeen, "--asset")) {
            return Wrong("--stac-search takes only --collection, --bbox, --datetime, --query, --limit and --max-items");
        }
        if (!result.queryFile.empty() && (result.bbox || !result.datetime.empty())) {
            return Wrong("--query gives the box and the dates: it does not go with --bbox or --datetime");
        }
    }
    if (Seen(stacSeen, "--pace") && (list || login || folderFile)) {
        return Wrong("--pace goes with a batch run only");
    }
    if (Seen(stacSeen, "--asset") && login) return Wrong("--asset does not go with --login");
    if ((list || login || folderFile) && (result.missing || !result.report.empty())) {
        return Wrong("--missing and --report go only with a batch run");
    }
    if (exportCsv && (result.from || result.to)) {
        return Wrong("--from and --to do not go with --export-csv (it lists every scene)");
    }
    if (sheet) {
        if (result.from || result.to) return Wrong("--from and --to do not go with --contact-sheet");
        if (!sg::sheet::SheetFormatOf(result.output)) {
            return Wrong("the contact sheet must end in .pdf or .png: " + result.output);
        }
    }
    if (timeline) {
        if (result.from || result.to) return Wrong("--from and --to do not go with --timeline");
        if (!sg::timeline::TimelineFormatOf(result.output)) {
            return Wrong("the timeline must end in .png, .svg or .pdf: " + result.output);
        }
    }
    if (engine) {
        if (list || login || folderFile) return Wrong("--engine goes with a batch run only");
        if (*engine == "browser") result.engine = Engine::Browser;
        else if (*engine == "fetcher") result.engine = Engine::Fetcher;
        else return Wrong("unknown engine " + *engine + " (browser or fetcher)");
    }
    if (suggest) {
        if (!exportCsv && !timeline) return Wrong("--suggest goes with --export-csv and --timeline only");
        const std::optional<sg::review::SuggestPeriod> period = sg::review::SuggestPeriodFromText(*suggest);
        if (!period) return Wrong("unknown period " + *suggest + " for --suggest (month, season or year)");
        result.suggest = *period;
    }
    if (login) {
        if (result.from || result.to) return Wrong("--from and --to do not go with --login");
        if (positional.size() != 2) return Wrong("--login needs a data centre and a user name");
        const std::optional<std::string> centre = LoginCentreNamed(positional[0]);
        if (!centre) {
            ParseResult wrong = Wrong("unknown data centre " + positional[0] +
                                      " (one of " + sg::DataCentreNames(" ") + ")");
            wrong.showUsage = false;
            return wrong;
        }
        result.mode = Mode::Login;
        result.centre = *centre;
        result.user = positional[1];
        return ParseResult{result, ""};
    }
    if (positional.size() != 1) {
        return Wrong(positional.empty() ? "no working folder given" : "more than one working folder given");
    }
    if (positional[0].empty()) return Wrong("the working folder is empty");
    result.mode = list        ? Mode::List
                  : exportCsv ? Mode::ExportCsv
                  : sheet     ? Mode::ContactSheet
                  : timeline  ? Mode::Timeline
                  : search    ? Mode::StacSearch
                  : mark      ? Mode::Mark
                              : Mode::Batch;
    result.folder = positional[0];
    return ParseResult{result, ""};
}

std::string UsageText() {
    return "Usage:\n"
           "  scenegrab-batch [--engine E] [--from N] [--to M] [--missing] [--report FILE] FOLDER\n"
           "      Read the saved listing in FOLDER and download the browse images of\n"
           "      scenes N to M (default: from the resume index to the last scene).\n"
           "      Progress goes to standard error. Standard output gets one line per\n"
           "      scene left without its image, \"failed\" or \"refused\", its index, image\n"
           "      and reason separated by tabs, then the line \"summary: fetched N,\n"
           "      present N, failed N, refused N, missing outside the range N\".\n"
           "      Every run leaves scenegrab-report.json (JSON) in FOLDER.\n"
           "      --missing  only the scenes whose image is absent or empty, in index\n"
           "                 order (all scenes, or those from N to M); the resume\n"
           "                 index never moves backwards\n"
           "      --report FILE  write the run report to FILE as well\n"
           "      --engine E  what loads the gateway's pages: browser, the embedded\n"
           "                 browser (the default), or fetcher, the URL fetcher\n"
           "                 without a browser engine\n"
           "      --pace SECONDS  on a folder of STAC items: the seconds between two\n"
           "                 requests (1 by default)\n"
           "      --asset KEY  on a folder of STAC items: the asset that holds the\n"
           "                 browse image (also with --list, --export-csv and\n"
           "                 --contact-sheet)\n"
           "  scenegrab-batch --stac-search URL [--collection ID]... [--bbox W,S,E,N]\n"
           "                  [--datetime FROM/TO] [--query FILE] [--limit N]\n"
           "                  [--max-items N] FOLDER\n"
           "      Search the STAC API at URL (POST URL/search), follow its next links\n"
           "      and write every item to FOLDER/stac-items.geojson, which FOLDER then\n"
           "      reads as its listing. --query FILE takes the box and the dates from\n"
           "      a query file; --limit is the items per page, --max-items the most\n"
           "      items in all.\n"
           "  scenegrab-batch --list [--from N] [--to M] FOLDER\n"
           "      Read the listing and print the data centre, the gateway version, the\n"
           "      range, the scenes whose image is missing (as 1-3,7) and every scene's\n"
           "      image name and link. No network.\n"
           "  scenegrab-batch --export-csv OUT [--suggest month|season|year] FOLDER\n"
           "      Write every scene of the listing in FOLDER to the CSV file OUT: index,\n"
           "      image, acquisition time, link, file state, size, width, height, bright\n"
           "      share, mark, gap share (no-data stripes inside the footprint), SLC-off\n"
           "      (a Landsat-7 scene from 2003-05-31 on), usable share (1 - bright - gap)\n"
           "      and whether the scene is suggested: the most usable scene present and\n"
           "      not rejected of each calendar month (the default), season (DJF, with\n"
           "      December in the next winter; MAM, JJA, SON) or year. No network.\n"
           "  scenegrab-batch --contact-sheet OUT FOLDER\n"
           "      Draw every scene of FOLDER's listing as a labelled thumbnail into the\n"
           "      contact sheet OUT: a PDF when OUT ends in .pdf, PNG pages when it ends\n"
           "      in .png (OUT, then OUT's name with -2, -3, ...). No network; the\n"
           "      stored settings are left as they are.\n"
           "  scenegrab-batch --mark N=keep|reject|clear[,M=...] FOLDER\n"
           "      Mark scenes of FOLDER's listing by index, as K, R and Space do in the\n"
           "      Scenes window: only their lines of scenegrab-marks.tsv change, every\n"
           "      other line stays. Prints each scene's index, image and mark.\n"
           "  scenegrab-batch --timeline OUT [--suggest month|season|year] FOLDER\n"
           "      Draw every scene of FOLDER's listing by acquisition time against its\n"
           "      bright share into OUT: a PNG, an SVG or a PDF by OUT's ending. Marks\n"
           "      colour the scenes (kept, rejected, unmarked; hollow without figures),\n"
           "      the era of Landsat 7 with its scan line corrector off is shaded and\n"
           "      the suggested scene of each period is starred. Prints the file. No\n"
           "      network; the stored settings are left as they are.\n"
           "  scenegrab-batch --login CENTRE USER\n"
           "      Store USER and the password read from standard input (one line) for\n"
           "      CENTRE: one of " +
           sg::DataCentreNames(" ") +
           " (in any case).\n"
           "  scenegrab-batch --version\n"
           "  --verbose\n"
           "      Also show the embedded browser engine's own messages on standard error.\n"
           "A batch and --list hold FOLDER while they write its files: a second one on\n"
           "the same folder is refused at once, naming the process that holds it (exit 1).\n"
           "Exit codes: 0 done, every image of the range present; 1 failure or\n"
           "            interrupted; 2 wrong usage; 3 sign-in needed; 4 unknown gateway\n"
           "            version; 5 the run went through its range but images of it are\n"
           "            missing, or the range held no item and images of the listing\n"
           "            are missing.\n";
}

} // namespace sg::cli
