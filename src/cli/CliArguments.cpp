#include "cli/CliArguments.h"

#include <array>
#include <cctype>

#include "contactsheet/ContactSheet.h"

namespace sg::cli {
namespace {

constexpr std::array<const char*, 8> kCentres = {"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC"};

ParseResult Wrong(std::string error) { return ParseResult{std::nullopt, std::move(error)}; }

// The name of an option given as "--name VALUE" or "--name=VALUE"; empty for any other word.
std::string ValuedOption(const std::string& arg) {
    for (const std::string name : {"--from", "--to", "--engine"}) {
        if (arg == name || arg.rfind(name + "=", 0) == 0) return name;
    }
    return std::string();
}

} // namespace

bool IsLoginCentre(const std::string& centre) {
    for (const char* name : kCentres) {
        if (centre == name) return true;
    }
    return false;
}

std::optional<std::string> LoginCentreNamed(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!IsLoginCentre(upper)) return std::nullopt;
    return upper;
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
    CliArguments result;
    bool list = false, login = false, exportCsv = false, sheet = false, help = false, version = false,
         optionsEnded = false;
    std::optional<std::string> engine;
    std::vector<std::string> positional;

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
        } else if (const std::string name = ValuedOption(arg); !name.empty()) {
            std::optional<std::string>& slot = name == "--from" ? result.from : name == "--to" ? result.to : engine;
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
    if (list + login + exportCsv + sheet > 1) {
        return Wrong("--list, --login, --export-csv and --contact-sheet cannot be combined");
    }
    if ((list || login || exportCsv || sheet) && (result.missing || !result.report.empty())) {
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
    if (engine) {
        if (list || login || exportCsv || sheet) return Wrong("--engine goes with a batch run only");
        if (*engine == "browser") result.engine = Engine::Browser;
        else if (*engine == "fetcher") result.engine = Engine::Fetcher;
        else return Wrong("unknown engine " + *engine + " (browser or fetcher)");
    }
    if (login) {
        if (result.from || result.to) return Wrong("--from and --to do not go with --login");
        if (positional.size() != 2) return Wrong("--login needs a data centre and a user name");
        const std::optional<std::string> centre = LoginCentreNamed(positional[0]);
        if (!centre) {
            ParseResult wrong = Wrong("unknown data centre " + positional[0] +
                                      " (one of ASF DLR EDC EOSDIS GSFC JPL LARC NSIDC)");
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
    result.mode = list ? Mode::List : exportCsv ? Mode::ExportCsv : sheet ? Mode::ContactSheet : Mode::Batch;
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
           "  scenegrab-batch --list [--from N] [--to M] FOLDER\n"
           "      Read the listing and print the data centre, the gateway version, the\n"
           "      range, the scenes whose image is missing (as 1-3,7) and every scene's\n"
           "      image name and link. No network.\n"
           "  scenegrab-batch --export-csv OUT FOLDER\n"
           "      Write every scene of the listing in FOLDER to the CSV file OUT: index,\n"
           "      image, acquisition time, link, file state, size, width, height, bright\n"
           "      share and mark. No network.\n"
           "  scenegrab-batch --contact-sheet OUT FOLDER\n"
           "      Draw every scene of FOLDER's listing as a labelled thumbnail into the\n"
           "      contact sheet OUT: a PDF when OUT ends in .pdf, PNG pages when it ends\n"
           "      in .png (OUT, then OUT's name with -2, -3, ...). No network; the\n"
           "      stored settings are left as they are.\n"
           "  scenegrab-batch --login CENTRE USER\n"
           "      Store USER and the password read from standard input (one line) for\n"
           "      CENTRE: one of ASF DLR EDC EOSDIS GSFC JPL LARC NSIDC (in any case).\n"
           "  scenegrab-batch --version\n"
           "  --verbose\n"
           "      Also show the embedded browser engine's own messages on standard error.\n"
           "Exit codes: 0 done, every image of the range present; 1 failure or\n"
           "            interrupted; 2 wrong usage; 3 sign-in needed; 4 unknown gateway\n"
           "            version; 5 the run went through its range but images of it are\n"
           "            missing.\n";
}

} // namespace sg::cli
