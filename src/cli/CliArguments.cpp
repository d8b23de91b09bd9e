/*
 * Turns the words of the command line into a CliArguments, or into the text of what is wrong with
 * them. ParseArguments runs the stages in a fixed order: ReadWords lets QCommandLineParser split
 * the words into a Given, TakeValues converts the values, CheckCombinations refuses options that
 * do not go together, then TakeChoices and TakeOperands read the rest. Each stage relies on the
 * ones before it, and the first fault ends the reading. The option tables at the top drive both
 * the parser and the checks. ParseMarkList and the login centre lookups can also be called on
 * their own, and UsageText is the help text.
 */
#include "cli/CliArguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>

#include "contactsheet/ContactSheet.h"
#include "map/MapFile.h"
#include "state/DataCentres.h"
#include "stac/StacSearch.h"
#include "timeline/TimelineFormat.h"

namespace sg::cli {
namespace {

// Every option, by its name without the dashes. An option with a value says
// what it needs, which is the message when it is given none.
struct OptionRule {
    const char* name;
    const char* needs = nullptr;  // nullptr: a switch, without a value
    bool repeatable = false;      // may be given more than once
    // ReadWords refuses an empty value with the `needs` text unless this is set. With it,
    // "--engine=" travels on to TakeChoices and is refused there as an unknown engine, and
    // "--from=" reaches the result as a given but empty text.
    bool emptyIsValue = false;    // "--name=" gives the empty text, which its mode reads on
};

// A name must stand here once only, since RuleOf takes the first match. The parser is built from
// this table, so an option added here is accepted at once, but it has no effect until TakeValues
// or a later stage reads it, and no limits until CheckCombinations names it.
constexpr OptionRule kOptions[] = {
    {.name = "list"},
    {.name = "login"},
    {.name = "missing"},
    {.name = "verbose", .repeatable = true},
    {.name = "help", .repeatable = true},
    {.name = "version", .repeatable = true},
    {.name = "from", .needs = "a value (a scene index)", .emptyIsValue = true},
    {.name = "to", .needs = "a value (a scene index)", .emptyIsValue = true},
    {.name = "engine", .needs = "a value (browser or fetcher)", .emptyIsValue = true},
    {.name = "suggest", .needs = "a value (month, season or year)", .emptyIsValue = true},
    {.name = "report", .needs = "a file name"},
    {.name = "export-csv", .needs = "a file name"},
    {.name = "contact-sheet", .needs = "a file name"},
    {.name = "timeline", .needs = "a file name"},
    {.name = "map", .needs = "a file name"},
    {.name = "mark", .needs = "N=keep|reject|clear"},
    {.name = "stac-search", .needs = "a value (the STAC API's URL)"},
    {.name = "collection", .needs = "a value (a collection ID)", .repeatable = true},
    {.name = "bbox", .needs = "a value (WEST,SOUTH,EAST,NORTH)"},
    {.name = "datetime", .needs = "a value (FROM/TO)"},
    {.name = "query", .needs = "a file name"},
    {.name = "limit", .needs = "a value (a whole number of at least 1)"},
    {.name = "max-items", .needs = "a value (a whole number of at least 1)"},
    {.name = "pace", .needs = "a value (seconds from 0 to 3600)"},
    {.name = "asset", .needs = "a value (an asset key)"},
    {.name = "max-cloud", .needs = "a value (a percentage from 0 to 100)"},
    {.name = "stac-collections", .needs = "a value (the STAC API's URL)"},
    {.name = "jobs", .needs = "a value (a whole number from 1 to 16)"},
};

// The options that choose the mode; at most one of them is given.
constexpr std::pair<const char*, Mode> kModeOptions[] = {
    {"list", Mode::List},
    {"login", Mode::Login},
    {"export-csv", Mode::ExportCsv},
    {"contact-sheet", Mode::ContactSheet},
    {"timeline", Mode::Timeline},
    {"map", Mode::Map},
    {"stac-search", Mode::StacSearch},
    {"mark", Mode::Mark},
    {"stac-collections", Mode::StacCollections},
};

// The options of a STAC search and of a folder of STAC items.
constexpr const char* kStacOptions[] = {"stac-search", "collection", "bbox", "datetime", "query",
                                        "limit",       "max-items",  "pace", "asset", "max-cloud", "jobs"};

// The name must be one of the table: the result of the search is dereferenced without a test for
// the end. Names reported by the parser fulfil this, as it knows just these names and the "h" that
// ReadWords turns into "help" first.
const OptionRule& RuleOf(std::string_view name) {
    return *std::find_if(std::begin(kOptions), std::end(kOptions),
                         [name](const OptionRule& rule) { return name == rule.name; });
}

// The options as given, in their order, and the other words.
struct Given {
    // One entry for each time an option was typed, so "--collection a --collection b" gives two
    // entries of the same name. The duplicate check of ReadWords and Values both depend on that.
    std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for a switch)
    std::vector<std::string> positional;

    // Counts how often the option was typed, not how many values it has; a switch counts as well.
    std::size_t Count(std::string_view name) const {
        return static_cast<std::size_t>(
            std::count_if(options.begin(), options.end(), [name](const auto& option) { return option.first == name; }));
    }
    bool Has(std::string_view name) const { return Count(name) > 0; }
    bool HasAny(std::initializer_list<const char*> names) const {
        return std::any_of(names.begin(), names.end(), [this](const char* name) { return Has(name); });
    }
    // The value of an option given once; nullopt when it is not given.
    std::optional<std::string> Value(std::string_view name) const {
        // The first entry wins, which is the sole one for an option that may not be repeated. A
        // switch that is given yields an empty text, not nullopt, so an engaged result does not
        // mean there is a value to read.
        for (const auto& [n, value] : options) {
            if (n == name) return value;
        }
        return std::nullopt;
    }
    std::vector<std::string> Values(std::string_view name) const {
        // Keeps the order of the command line; an option that is not given yields an empty list,
        // not a fault.
        std::vector<std::string> values;
        for (const auto& [n, value] : options) {
            if (n == name) values.push_back(value);
        }
        return values;
    }
};

// The words go through the parser as Latin-1, one character a byte, so that
// file names and other values come back byte for byte whatever their encoding.
QString WordOf(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
// The exact reverse of WordOf, because each byte became one character from U+0000 to U+00FF. A
// two-byte UTF-8 letter passes through the parser as two characters and comes back as the same two
// bytes.
std::string BytesOf(const QString& word) { return word.toLatin1().toStdString(); }

// How an unknown option the parser names was typed: "--name", or the word
// of one dash that holds the letter ("-x", "-from").
std::string TypedOption(const std::vector<std::string>& args, const std::string& name) {
    // The long spelling is looked for first: "--foo=3" with the unknown name "foo" is reported as
    // "--foo", without its value. Words after a bare "--" are operands, so both loops stop there.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--" + name || arg.rfind("--" + name + "=", 0) == 0) return "--" + name;
    }
    for (const std::string& arg : args) {
        if (arg == "--") break;
        // The parser reads a word of one dash as a row of one-letter options, so "-from" is
        // reported as an unknown "f". Giving back the whole word shows the user what was typed.
        // The size test passes over a lone "-".
        if (name.size() == 1 && arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && arg.find(name) != std::string::npos) {
            return arg;
        }
    }
    // Reached when no word matches either spelling; the name is then shown with one dash, so that
    // the message still names something.
    return "-" + name;
}

// A switch typed with a value, "--name=VALUE"; empty when there is none.
std::string SwitchWithValue(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        const std::size_t eq = arg.find('=');
        if (arg.rfind("--", 0) != 0 || eq == std::string::npos) continue;
        // For "--list=x" the "=" is at position 6, so the four characters from position 2 are
        // taken: "list".
        const std::string name = arg.substr(2, eq - 2);
        if (RuleOf(name).needs == nullptr) return "--" + name;
    }
    return std::string();
}

// The command line read by QCommandLineParser into `given`: every option
// known, every value present, each option at most once unless it may be
// repeated. What is wrong with it, or empty.
std::string ReadWords(const std::vector<std::string>& args, Given& given) {
    // The order of the checks decides which message a line with several faults gets: an unknown
    // option first, then a missing value, then a switch with a value, and last the repeated
    // options and the empty values.
    QCommandLineParser parser;
    for (const OptionRule& rule : kOptions) {
        QStringList names{QString::fromLatin1(rule.name)};
        // Adds -h as a second name of --help. The parser reports an option by the name that was
        // typed, so the loop below has to map "h" back to "help" before it looks up the rule.
        if (std::string_view(rule.name) == "help") names.prepend(QStringLiteral("h"));
        // A value name is what makes QCommandLineOption expect a value; without one the option is
        // a switch. The text "value" itself shows up nowhere, as the usage text is written by
        // hand.
        parser.addOption(rule.needs ? QCommandLineOption(names, QString(), QStringLiteral("value"))
                                    : QCommandLineOption(names));
    }
    QStringList words{QStringLiteral("scenegrab-batch")};  // the parser passes over the program's name
    for (const std::string& arg : args) words.append(WordOf(arg));
    // parse() reports failure through its result, where process() would print a message and end
    // the program. The result is kept and looked at later, so that the more precise messages below
    // come first.
    const bool parsed = parser.parse(words);
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        return "unknown option " + TypedOption(args, BytesOf(unknown.front()));
    }
    // The parser keeps names and values in separate lists, so this counter pairs them up again. In
    // "--collection a --bbox b --collection c" the second "collection" finds its counter at 1 and
    // takes values[1], which is "c".
    std::vector<std::pair<std::string, qsizetype>> taken;  // how many values of each option are read
    // optionNames() lists an option once for each time it was typed, in the order of the command
    // line, and `given` keeps that order.
    for (const QString& found : parser.optionNames()) {
        const std::string name = found == QLatin1String("h") ? "help" : BytesOf(found);
        const OptionRule& rule = RuleOf(name);
        std::string value;
        if (rule.needs) {
            auto seen = std::find_if(taken.begin(), taken.end(), [&name](const auto& t) { return t.first == name; });
            if (seen == taken.end()) seen = taken.insert(taken.end(), {name, 0});
            const QStringList values = parser.values(found);
            // An option typed as the last word is listed by name but has no value, so there are
            // fewer values than names. The test also keeps the index below within the list.
            if (seen->second >= values.size()) return "--" + name + " needs " + rule.needs;  // the last word
            value = BytesOf(values[seen->second++]);
        }
        given.options.emplace_back(name, std::move(value));
    }
    if (!parsed) {  // what is left: a switch with a value
        const std::string option = SwitchWithValue(args);
        // When no switch with a value is found, the parser's own message is passed on, so a failed
        // parse does not end in an empty text, which would mean success.
        return option.empty() ? BytesOf(parser.errorText()) : option + " takes no value";
    }
    // A second pass, because Count gives the final number only once all the options are in
    // `given`.
    for (const auto& [name, value] : given.options) {
        const OptionRule& rule = RuleOf(name);
        if (!rule.repeatable && given.Count(name) > 1) return "--" + name + " given twice";
        // "--report=" does have a value for the parser, an empty one, and gets the same message as
        // "--report" with nothing after it.
        if (rule.needs && value.empty() && !rule.emptyIsValue) return "--" + name + " needs " + rule.needs;
    }
    // Operands are taken over last, so `given.positional` stays empty when an option is at fault.
    for (const QString& word : parser.positionalArguments()) given.positional.push_back(BytesOf(word));
    return std::string();
}

// Accepts what std::stod reads, fractions and exponents included, provided that it uses up the
// whole text: "1.5" gives 1.5, while "1.5s" stops after three of four characters and is refused.
std::optional<double> NumberOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // std::stod throws both for a text without a number and for one out of range, such as
        // "1e999"; either way there is no value.
        return std::nullopt;
    }
    // "inf" and "nan" are numbers to std::stod. They are refused here, and a NaN would otherwise
    // pass the range test of --pace, since each comparison with it is false.
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> CountOf(const std::string& text) {
    // At most nine digits, so the largest value is 999999999 and std::stoi cannot overflow a
    // 32-bit int. Signs, spaces and points are refused with the other characters that are not
    // digits.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < 1) return std::nullopt;
    return value;
}

// What is wrong with the command line; an empty text: nothing.
struct Fault {
    std::string text;
    // Stays true where a Fault is built from its text alone. The faults of --mark and of an
    // unknown data centre turn it off, as their texts already list what is accepted.
    bool showUsage = true;  // the text is not enough without the usage text
};

// The values of the options into `result`, each read as what it is.
Fault TakeValues(const Given& given, CliArguments& result) {
    // The bounds are kept as the text that was typed and are not checked here. They stay optional,
    // so that a bound that was not given can be told from an empty one.
    result.from = given.Value("from");
    result.to = given.Value("to");
    // The four options that write a file share one `output`. Should two of them be given, the
    // later name in this list wins for the moment, and CheckCombinations then refuses the line.
    for (const char* name : {"export-csv", "contact-sheet", "timeline", "map"}) {
        if (given.Has(name)) result.output = *given.Value(name);
    }
    result.report = given.Value("report").value_or("");
    result.verbose = given.Has("verbose");
    result.missing = given.Has("missing");
    result.asset = given.Value("asset").value_or("");
    // The two STAC modes share one URL field; CheckCombinations refuses them together, so it is
    // clear afterwards whose URL it holds.
    result.stacUrl = given.Value("stac-search").value_or(given.Value("stac-collections").value_or(""));
    result.collections = given.Values("collection");
    result.datetime = given.Value("datetime").value_or("");
    result.queryFile = given.Value("query").value_or("");
    if (const auto marks = given.Value("mark")) {
        if (std::string error = ParseMarkList(*marks, result.marks); !error.empty()) return {std::move(error), false};
    }
    if (const auto bbox = given.Value("bbox")) {
        result.bbox = sg::stac::ParseBbox(*bbox);
        if (!result.bbox) return {"--bbox needs WEST,SOUTH,EAST,NORTH in degrees, south not above north: " + *bbox};
    }
    // Both options have the same rule, so each name is paired with a pointer to the field of
    // `result` it fills. "--limit 0" makes CountOf return nullopt, which is stored and then
    // reported as the fault.
    for (auto [name, slot] : {std::pair{"limit", &result.limit}, std::pair{"max-items", &result.maxItems}}) {
        if (const auto value = given.Value(name)) {
            *slot = CountOf(*value);
            if (!*slot) return {"--" + std::string(name) + " needs a whole number of at least 1: " + *value};
        }
    }
    if (const auto value = given.Value("max-cloud")) {
        // CountOf does not fit here because 0 is a valid percentage. Three digits at most keep
        // std::stoi in range, and the next line refuses 101 to 999; "12.5" fails on its point.
        const bool whole = !value->empty() && value->size() <= 3 && value->find_first_not_of("0123456789") == std::string::npos;
        if (!whole || std::stoi(*value) > 100) return {"--max-cloud needs a whole percentage from 0 to 100: " + *value};
        result.maxCloud = std::stoi(*value);
    }
    if (const auto value = given.Value("pace")) {
        const std::optional<double> pace = NumberOf(*value);
        // Both ends are allowed: 0 means no seconds between requests, 3600 is the longest pace.
        // Fractions such as 0.5 pass.
        if (!pace || *pace < 0 || *pace > 3600) return {"--pace needs seconds from 0 to 3600: " + *value};
        result.paceSeconds = *pace;
    }
    if (const auto value = given.Value("jobs")) {
        const std::optional<int> jobs = CountOf(*value);
        // CountOf has already refused 0, so only the upper bound is left to test.
        if (!jobs || *jobs > 16) return {"--jobs needs a whole number from 1 to 16: " + *value};
        result.jobs = *jobs;
    }
    return {};
}

// Each option with the modes it goes with.
std::string CheckCombinations(const Given& given) {
    // Counts the different mode options that are given. The same one typed twice was refused by
    // ReadWords.
    const auto modes = std::count_if(std::begin(kModeOptions), std::end(kModeOptions),
                                     [&given](const auto& mode) { return given.Has(mode.first); });
    if (modes > 1) {
        return "--list, --login, --export-csv, --contact-sheet, --timeline, --map, --stac-search, --stac-collections "
               "and --mark cannot be combined";
    }
    // These three flags group options that share their limits; the rules below are tested in
    // order, and the first one broken gives the message.
    const bool range = given.HasAny({"from", "to"});
    const bool batchOnly = given.HasAny({"missing", "report"});
    const bool stac = std::any_of(std::begin(kStacOptions), std::end(kStacOptions),
                                  [&given](const char* name) { return given.Has(name); });
    // Comes before the rules of the single options, so "--mark 3=keep --pace 2" gets this message
    // and not one about --pace.
    if (given.Has("mark") && (range || batchOnly || given.Has("engine") || stac)) {
        return "--mark takes no other option, only the folder";
    }
    const bool search = given.Has("stac-search");
    // The mode option is itself one entry of `options`, so a size above 1 means something else was
    // typed, --verbose included.
    if (given.Has("stac-collections") && given.options.size() > 1) return "--stac-collections takes no other option";
    // --pace, --asset and --jobs are left out of this list because they belong to a run on a
    // folder of STAC items, which has no --stac-search.
    for (const char* name : {"collection", "bbox", "datetime", "query", "limit", "max-items", "max-cloud"}) {
        if (!search && given.Has(name)) return "--" + std::string(name) + " goes with --stac-search only";
    }
    // The other direction of the rule above: what belongs to a batch run does not go with a
    // search.
    if (search && (range || batchOnly || given.HasAny({"engine", "pace", "asset", "jobs"}))) {
        return "--stac-search takes only --collection, --bbox, --datetime, --query, --limit, --max-items and "
               "--max-cloud";
    }
    // Only a search gets this far with --query, since the loop above has refused it elsewhere.
    if (given.Has("query") && given.HasAny({"bbox", "datetime"})) {
        return "--query gives the box and the dates: it does not go with --bbox or --datetime";
    }
    // The modes that only read the folder, and those that write one file of it.
    const bool reading = given.HasAny({"list", "login", "export-csv", "contact-sheet", "timeline", "map"});
    // --asset has no such rule against the reading modes: it also decides which image a listing of
    // STAC items names. Only --login, which reads no folder, refuses it.
    if (given.Has("pace") && reading) return "--pace goes with a batch run only";
    if (given.Has("jobs") && reading) return "--jobs goes with a batch run only";
    if (given.Has("asset") && given.Has("login")) return "--asset does not go with --login";
    if (batchOnly && reading) return "--missing and --report go only with a batch run";
    // --list is the one reading mode that keeps --from and --to; the others are refused here and
    // in the loop below.
    if (range && given.Has("export-csv")) return "--from and --to do not go with --export-csv (it lists every scene)";
    for (const char* name : {"contact-sheet", "timeline", "map", "login"}) {
        if (range && given.Has(name)) return "--from and --to do not go with --" + std::string(name);
    }
    if (given.Has("engine") && reading) return "--engine goes with a batch run only";
    // Catches --suggest in a plain batch run too, where no mode option is given.
    if (given.Has("suggest") && !given.HasAny({"export-csv", "timeline"})) {
        return "--suggest goes with --export-csv and --timeline only";
    }
    return std::string();
}

// The words whose value is one of a few: the output's format, the engine, the period.
Fault TakeChoices(const Given& given, CliArguments& result) {
    // The format follows from the ending of the file name, which TakeValues has already put into
    // `output`. Testing it here refuses a wrong ending before any work on the folder begins.
    if (given.Has("contact-sheet") && !sg::contactsheet::SheetFormatOf(result.output)) {
        return {"the contact sheet must end in .pdf or .png: " + result.output};
    }
    if (given.Has("timeline") && !sg::timeline::TimelineFormatOf(result.output)) {
        return {"the timeline must end in .png, .svg or .pdf: " + result.output};
    }
    if (given.Has("map") && !sg::map::MapFormatOf(result.output)) {
        return {"the map must end in .png, .svg or .pdf: " + result.output};
    }
    if (const auto engine = given.Value("engine")) {
        // The words are compared exactly, so "Browser" is unknown. Without --engine the field
        // keeps its initial value.
        if (*engine == "browser") result.engine = Engine::Browser;
        else if (*engine == "fetcher") result.engine = Engine::Fetcher;
        else return {"unknown engine " + *engine + " (browser or fetcher)"};
    }
    if (const auto suggest = given.Value("suggest")) {
        const std::optional<sg::review::SuggestPeriod> period = sg::review::SuggestPeriodFromText(*suggest);
        // An empty "--suggest=" comes this far as well, because its rule counts the empty text as
        // a value.
        if (!period) return {"unknown period " + *suggest + " for --suggest (month, season or year)"};
        result.suggest = *period;
    }
    return {};
}

// The words that are not options: the centre and the user of --login, else the folder.
Fault TakeOperands(const Given& given, CliArguments& result) {
    // Must run after CheckCombinations: the branches below test one mode at a time and count on no
    // second mode being given.
    const std::vector<std::string>& words = given.positional;
    if (given.Has("login")) {
        if (words.size() != 2) return {"--login needs a data centre and a user name"};
        const std::optional<std::string> centre = LoginCentreNamed(words[0]);
        if (!centre) return {"unknown data centre " + words[0] + " (one of " + sg::DataCentreNames(" ") + ")", false};
        // Stores the spelling LoginCentreNamed returns, which is in capitals, not the one that was
        // typed.
        result.centre = *centre;
        result.user = words[1];
        return {};
    }
    if (given.Has("stac-collections")) {
        if (!words.empty()) return {"--stac-collections takes no folder"};
        return {};
    }
    // Reached by each mode that works on a folder, and by a plain batch run.
    if (words.size() != 1) return {words.empty() ? "no working folder given" : "more than one working folder given"};
    // A quoted empty word counts as one operand, so the size test alone would let it through as a
    // folder.
    if (words[0].empty()) return {"the working folder is empty"};
    result.folder = words[0];
    return {};
}

// A result without arguments: the caller tells failure from success by the missing value, and
// learns whether to print the usage text as well.
ParseResult Wrong(Fault fault) { return ParseResult{std::nullopt, std::move(fault.text), fault.showUsage}; }

} // namespace

bool IsLoginCentre(const std::string& centre) {
    // The name is looked up as it stands; putting it into capitals first is left to
    // LoginCentreNamed.
    return sg::DataCentreNamed(centre) != nullptr;
}

std::optional<std::string> LoginCentreNamed(const std::string& name) {
    std::string upper = name;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes above 127 are where char is signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!IsLoginCentre(upper)) return std::nullopt;
    return upper;
}

// Reads "12=keep,007=reject" into the pairs (12, keep) and (7, reject), in the order typed.
// Returns an empty text on success. `marks` is emptied first, and after a fault it holds the items
// before the faulty one, so it is of use only when the returned text is empty.
std::string ParseMarkList(const std::string& text, std::vector<std::pair<int, std::string>>& marks) {
    marks.clear();
    std::set<int> given;
    std::size_t start = 0;
    // One item a turn, and the loop ends only by a return. An empty text or a comma at the end
    // leaves an empty item, which has no "=" and is refused.
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t eq = item.find('=');
        // Without an "=" this is the whole item, as substr accepts npos for its length; the test
        // below then refuses it.
        const std::string number = item.substr(0, eq);
        const std::string word = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        if (eq == std::string::npos || number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            return "--mark takes N=keep|reject|clear items separated by commas, not \"" + item + "\"";
        }
        // Any index a folder can hold (a STAC folder has no 16-bit bound); the
        // listing itself tells whether it has that scene.
        const std::size_t digits = number.find_first_not_of('0');
        // Leading zeros do not count towards the length: "0012" has its first other digit at
        // position 2, which leaves two digits. A number of zeros only has no such digit and is
        // refused, and nine digits at most keep std::stoi within an int.
        if (digits == std::string::npos || number.size() - digits > 9) return "--mark: no scene has the index " + number;
        const int index = std::stoi(number);
        // The word is all that follows the first "=", so "3=" and "3=keep=x" both end here.
        if (word != "keep" && word != "reject" && word != "clear") {
            return "--mark: unknown mark \"" + word + "\" for scene " + number + " (keep, reject or clear)";
        }
        // Compares the numbers, not their spelling, so "7=keep,07=reject" is refused as the same
        // scene given twice.
        if (!given.insert(index).second) return "--mark: scene " + number + " given twice";
        marks.emplace_back(index, word);
        if (comma == std::string::npos) return std::string();
        start = comma + 1;
    }
}

// Returns either the arguments with an empty text, or no arguments with the fault. It prints
// nothing and does not end the program.
ParseResult ParseArguments(const std::vector<std::string>& args) {
    Given given;
    if (std::string error = ReadWords(args, given); !error.empty()) return Wrong({std::move(error)});
    CliArguments result;
    if (Fault fault = TakeValues(given, result); !fault.text.empty()) return Wrong(std::move(fault));
    // Answered before the combinations and the operands are checked, so "--help --list --login"
    // still gives the help and no folder is asked for. Unknown options and bad values have been
    // refused by then. With both switches, help wins.
    if (given.HasAny({"help", "version"})) {
        result.mode = given.Has("help") ? Mode::Help : Mode::Version;
        return ParseResult{result, ""};
    }
    if (std::string error = CheckCombinations(given); !error.empty()) return Wrong({std::move(error)});
    if (Fault fault = TakeChoices(given, result); !fault.text.empty()) return Wrong(std::move(fault));
    if (Fault fault = TakeOperands(given, result); !fault.text.empty()) return Wrong(std::move(fault));
    // At most one name matches after CheckCombinations. Without a match the mode keeps the initial
    // value of CliArguments, which is that of a run with no mode option.
    for (const auto& [name, mode] : kModeOptions) {
        if (given.Has(name)) result.mode = mode;
    }
    return ParseResult{result, ""};
}

// Apart from the data centres, which are asked for at run time, the text is fixed. Its limits,
// such as 1 to 16 for --jobs or the endings of the output files, repeat the checks above by hand,
// so a change to one has to be made in the other too.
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
           "                 requests (1 by default; with --jobs, of one connection)\n"
           "      --jobs N  on a folder of STAC items: up to N browse images (1 to 16)\n"
           "                 fetched at once (1 by default)\n"
           "      --asset KEY  on a folder of STAC items: the asset that holds the\n"
           "                 browse image (also with --list, --export-csv and\n"
           "                 --contact-sheet)\n"
           "  scenegrab-batch --stac-search URL [--collection ID]... [--bbox W,S,E,N]\n"
           "                  [--datetime FROM/TO] [--query FILE] [--limit N]\n"
           "                  [--max-items N] [--max-cloud N] FOLDER\n"
           "      Search the STAC API at URL (its landing page's search link, else\n"
           "      URL/search; a URL ending in /search is the search itself), follow\n"
           "      its next links and write every item to FOLDER/stac-items.geojson,\n"
           "      which FOLDER then reads as its listing. --query FILE takes the box\n"
           "      and the dates from a query file; --limit is the items per page,\n"
           "      --max-items the most items in all; --max-cloud N keeps the items of\n"
           "      at most N % cloud cover (asked of the API where it offers a filter).\n"
           "      Holds FOLDER as a batch does.\n"
           "  scenegrab-batch --stac-collections URL\n"
           "      Print the collections of the STAC API at URL, one a line: the id,\n"
           "      the title and the time interval (START/END), separated by tabs.\n"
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
           "  scenegrab-batch --map OUT FOLDER\n"
           "      Draw every scene of FOLDER on a map of the Earth into OUT: a PNG, an\n"
           "      SVG or a PDF by OUT's ending. North is up, in longitude and latitude,\n"
           "      framed on the footprints of the STAC items over NASA's Blue Marble\n"
           "      (/usr/share/xplanet/images/earth.jpg, or the image SCENEGRAB_BASEMAP\n"
           "      names; a plain sea when it is absent). Each present image is drawn\n"
           "      into its footprint, a missing one as a dashed outline; outlines are\n"
           "      coloured kept, rejected, suggested (the best of each month) or\n"
           "      unmarked, and the search box (of the search, or of a .query file in\n"
           "      FOLDER) is dashed. A folder without footprints is told so. Prints\n"
           "      the file. No network; the stored settings are left as they are.\n"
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
