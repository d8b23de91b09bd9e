/*
 * Checks how a list of command line words, without the program's name, becomes either a filled set
 * of arguments or an error text. No program is started and no file is touched: ParseArguments gets
 * the words directly, and the tests look at the optional arguments, the error and the flag that
 * asks for the usage text. Most tests walk a table of word lists, so a new rule usually means a
 * new row. The larger tables pair good command lines with the fields they fill, and wrong ones
 * with the error they must give.
 */
#include "cli/CliArguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using sg::cli::Mode;
using sg::cli::ParseArguments;

// Goes through the modes one by one, reusing one result variable, and checks that options may
// stand before or after the folder.
TEST(CliArguments, ModesAndTheirOperands) {
    auto r = ParseArguments({"--list", "--from", "2", "--to=abc", "/w"});
    ASSERT_TRUE(r.arguments);
    EXPECT_EQ(r.arguments->mode, Mode::List);
    EXPECT_EQ(r.arguments->from, "2");
    // The range ends are kept as text: "abc" is accepted here although it is no number. Whoever
    // uses the range has to read the text.
    EXPECT_EQ(r.arguments->to, "abc");
    EXPECT_EQ(r.arguments->folder, "/w");

    // A word after an option that takes a value is that value even when it begins with a dash, so
    // "-4" is not reported as an unknown option. Without a mode option the mode is Batch.
    r = ParseArguments({"/w", "--to", "-4"});
    ASSERT_TRUE(r.arguments);
    EXPECT_EQ(r.arguments->mode, Mode::Batch);
    EXPECT_FALSE(r.arguments->from);
    EXPECT_EQ(r.arguments->to, "-4");

    // An empty user name counts as a given operand. Dropping empty words would turn this into the
    // error about a missing user.
    r = ParseArguments({"--login", "EOSDIS", ""});
    ASSERT_TRUE(r.arguments);
    EXPECT_EQ(r.arguments->mode, Mode::Login);
    EXPECT_EQ(r.arguments->centre, "EOSDIS");
    EXPECT_EQ(r.arguments->user, "");

    // After "--" every word is an operand, which is the way to name a folder that begins with a
    // dash.
    r = ParseArguments({"--list", "--", "-odd-folder"});
    ASSERT_TRUE(r.arguments);
    EXPECT_EQ(r.arguments->folder, "-odd-folder");

    // An empty --from is still a given one: the field holds an empty text, while in the batch case
    // above it holds nothing. Code using it has to tell the two apart.
    r = ParseArguments({"--from", "", "/w"});
    ASSERT_TRUE(r.arguments);
    EXPECT_EQ(r.arguments->from, "");

    // The ending is accepted in capitals, and the file name comes back exactly as typed, not in
    // small letters.
    for (const auto& args : {std::vector<std::string>{"/w", "--contact-sheet", "out.PDF"},
                             std::vector<std::string>{"--contact-sheet=out.PDF", "/w"}}) {
        r = ParseArguments(args);
        ASSERT_TRUE(r.arguments) << r.error;
        EXPECT_EQ(r.arguments->mode, Mode::ContactSheet);
        EXPECT_EQ(r.arguments->output, "out.PDF");
        EXPECT_EQ(r.arguments->folder, "/w");
    }

    EXPECT_EQ(ParseArguments({"--help"}).arguments->mode, Mode::Help);

    for (const auto& args : {std::vector<std::string>{"--export-csv", "out.csv", "/w"},
                             std::vector<std::string>{"/w", "--export-csv=out.csv"}}) {
        r = ParseArguments(args);
        ASSERT_TRUE(r.arguments) << r.error;
        EXPECT_EQ(r.arguments->mode, Mode::ExportCsv);
        EXPECT_EQ(r.arguments->output, "out.csv");
        EXPECT_EQ(r.arguments->folder, "/w");
    }
    // Month is the period when --suggest is absent. The third case puts --suggest before
    // --export-csv, so whether the two go together can be judged only after all words are read.
    EXPECT_EQ(ParseArguments({"--export-csv", "o.csv", "/w"}).arguments->suggest, sg::review::SuggestPeriod::Month);
    EXPECT_EQ(ParseArguments({"--export-csv", "o.csv", "--suggest", "season", "/w"}).arguments->suggest,
              sg::review::SuggestPeriod::Season);
    EXPECT_EQ(ParseArguments({"--suggest=year", "--export-csv", "o.csv", "/w"}).arguments->suggest,
              sg::review::SuggestPeriod::Year);
    for (const auto& args : {std::vector<std::string>{"--timeline", "t.SVG", "--suggest", "season", "/w"},
                             std::vector<std::string>{"/w", "--timeline=t.SVG", "--suggest=season"}}) {
        r = ParseArguments(args);
        ASSERT_TRUE(r.arguments) << r.error;
        EXPECT_EQ(r.arguments->mode, Mode::Timeline);
        EXPECT_EQ(r.arguments->output, "t.SVG");
        EXPECT_EQ(r.arguments->suggest, sg::review::SuggestPeriod::Season);
        EXPECT_EQ(r.arguments->folder, "/w");
    }
    // The mixed case ending "m.Pdf" must pass the check of the format and still be returned
    // unchanged.
    for (const auto& args : {std::vector<std::string>{"--map", "m.Pdf", "/w"}, std::vector<std::string>{"/w", "--map=m.Pdf"}}) {
        r = ParseArguments(args);
        ASSERT_TRUE(r.arguments) << r.error;
        EXPECT_EQ(r.arguments->mode, Mode::Map);
        EXPECT_EQ(r.arguments->output, "m.Pdf");
        EXPECT_EQ(r.arguments->folder, "/w");
    }
    EXPECT_EQ(ParseArguments({"--version"}).arguments->mode, Mode::Version);
    // --version wins over another mode and over a folder, although two modes are otherwise refused
    // with "cannot be combined".
    EXPECT_EQ(ParseArguments({"--list", "--version", "w"}).arguments->mode, Mode::Version);
}

// The centre is turned into capitals by the parser, so code that uses the stored name needs to
// know one spelling only.
TEST(CliArguments, LoginCentreInAnyCaseIsStoredInCapitals) {
    for (const char* typed : {"edc", "Edc", "eDC", "EDC"}) {
        const auto r = ParseArguments({"--login", typed, "u"});
        ASSERT_TRUE(r.arguments) << typed;
        EXPECT_EQ(r.arguments->centre, "EDC");
    }
    EXPECT_EQ(ParseArguments({"--login", "eosdis", "u"}).arguments->centre, "EOSDIS");
}

// The message for an unknown centre already lists the names to choose from, so the usage text is
// not asked for. Other mistakes, such as a missing user or an unknown option, do ask for it.
// "Jpl2" begins with a valid name, which shows that the whole word must match.
TEST(CliArguments, OnlyAnUnknownCentreGoesWithoutTheUsageText) {
    const auto unknown = ParseArguments({"--login", "Jpl2", "u"});
    ASSERT_FALSE(unknown.arguments);
    EXPECT_FALSE(unknown.showUsage);
    EXPECT_NE(unknown.error.find("one of ASF DLR EDC EOSDIS GSFC JPL LARC NSIDC"), std::string::npos);
    EXPECT_TRUE(ParseArguments({"--login", "EDC"}).showUsage);
    EXPECT_TRUE(ParseArguments({"-x", "w"}).showUsage);
}

TEST(CliArguments, VerboseGoesWithEveryModeAndIsOffOtherwise) {
    // The first list names its type because a bare braced list gives the loop nothing to deduce
    // from; the lists after it are then converted to the same type.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--verbose", "/w"}, {"/w", "--verbose"}, {"--list", "--verbose", "/w"},
          {"--verbose", "--login", "EDC", "u"}}) {
        const auto r = ParseArguments(args);
        ASSERT_TRUE(r.arguments) << r.error;
        EXPECT_TRUE(r.arguments->verbose);
    }
    EXPECT_FALSE(ParseArguments({"/w"}).arguments->verbose);
    // Behind "--" even the spelling of a known option is just a folder name.
    EXPECT_EQ(ParseArguments({"--", "--verbose"}).arguments->folder, "--verbose");
    EXPECT_NE(sg::cli::UsageText().find("--verbose"), std::string::npos);
}

// --missing and --report set fields of a batch run and do not choose a mode of their own, so they
// can stand beside a range. Each is independent of the other: the second command line has a report
// but leaves missing false.
TEST(CliArguments, MissingAndReportGoWithABatchRun) {
    auto r = ParseArguments({"--missing", "--from", "3", "--report", "out.json", "/w"});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_EQ(r.arguments->mode, Mode::Batch);
    EXPECT_TRUE(r.arguments->missing);
    EXPECT_EQ(r.arguments->report, "out.json");
    EXPECT_EQ(r.arguments->from, "3");

    r = ParseArguments({"--report=r.json", "/w"});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_FALSE(r.arguments->missing);
    EXPECT_EQ(r.arguments->report, "r.json");
}

// The browser is both the default and a value that can be asked for by name, so the first and last
// rows end in the same engine.
TEST(CliArguments, EngineOfABatchIsTheBrowserUnlessTheFetcherIsAskedFor) {
    using sg::cli::Engine;
    const std::pair<std::vector<std::string>, Engine> cases[] = {
        {{"/w"}, Engine::Browser},
        {{"--engine", "fetcher", "/w"}, Engine::Fetcher},
        {{"/w", "--engine=fetcher"}, Engine::Fetcher},
        {{"--engine=browser", "--from", "2", "/w"}, Engine::Browser},
    };
    for (const auto& [args, engine] : cases) {
        const auto r = ParseArguments(args);
        ASSERT_TRUE(r.arguments) << r.error;
        EXPECT_EQ(r.arguments->mode, Mode::Batch);
        EXPECT_EQ(r.arguments->engine, engine) << args[0];
        EXPECT_EQ(r.arguments->folder, "/w");
    }
}

// The first command line uses all the search options at once, with both ways of giving a value
// mixed. The box starts with "-10.5", which must be taken as a value and not as an option.
TEST(CliArguments, StacSearchAndStacFolderOptions) {
    auto r = ParseArguments({"--stac-search", "http://h/api", "--collection", "a", "--collection=b", "--bbox",
                             "-10.5,20,30,40.25", "--datetime", "1999-01-01T00:00:00Z/..", "--limit=50",
                             "--max-items", "120", "/w"});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_EQ(r.arguments->mode, Mode::StacSearch);
    EXPECT_EQ(r.arguments->stacUrl, "http://h/api");
    // --collection may be repeated, and the names are kept in the order typed.
    EXPECT_EQ(r.arguments->collections, (std::vector<std::string>{"a", "b"}));
    // The order is west, south, east, north. The sample numbers have an exact binary form, so
    // comparing doubles for equality is reliable here.
    EXPECT_EQ(r.arguments->bbox, (std::array<double, 4>{-10.5, 20, 30, 40.25}));
    EXPECT_EQ(r.arguments->datetime, "1999-01-01T00:00:00Z/..");
    EXPECT_EQ(r.arguments->limit, 50);
    EXPECT_EQ(r.arguments->maxItems, 120);
    EXPECT_EQ(r.arguments->folder, "/w");

    // A query file takes the place of the box: the parser records the file's name and leaves the
    // box unset. Giving both is refused, as the table of wrong usage shows.
    r = ParseArguments({"--stac-search=http://h", "--query", "box.query", "/w"});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_EQ(r.arguments->queryFile, "box.query");
    EXPECT_FALSE(r.arguments->bbox);

    r = ParseArguments({"--pace", "2.5", "--asset=thumbnail", "--missing", "/w"});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_EQ(r.arguments->mode, Mode::Batch);
    EXPECT_EQ(r.arguments->paceSeconds, 2.5);
    EXPECT_EQ(r.arguments->asset, "thumbnail");
    // A batch run without --pace waits on a default of 1.0 seconds, so the field always has a
    // number and is not optional like the box or the range.
    EXPECT_EQ(ParseArguments({"/w"}).arguments->paceSeconds, 1.0);
    EXPECT_EQ(ParseArguments({"--export-csv", "o.csv", "--asset", "k", "/w"}).arguments->asset, "k");
}

// Each row pairs a wrong command line with a part of the error it must give. Several rows break
// more than one rule or come close to another one, so they also fix which reason is named.
TEST(CliArguments, WrongUsageIsNamed) {
    // Some rows sit right at a limit: in "1,5,3,4" the south 5 lies above the north 4, and in
    // "1,2,3,91" the north is one degree past the pole. "--engine=" gives two blanks in its
    // message because the empty name is printed between them.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "no working folder"},
        {{"a", "b"}, "more than one"},
        {{"--to"}, "--to needs a value"},
        {{"--to", "1", "--to", "2", "w"}, "--to given twice"},
        {{"--list", "--list", "w"}, "--list given twice"},
        {{"-x", "w"}, "unknown option -x"},
        {{"--login", "JPL"}, "data centre and a user"},
        {{"--login", "Jpl2", "u"}, "unknown data centre Jpl2"},
        {{"--login", "--from", "1", "EDC", "u"}, "do not go with --login"},
        {{"--login", "--list", "EDC", "u"}, "cannot be combined"},
        {{"--export-csv"}, "--export-csv needs a file"},
        {{"--export-csv=", "w"}, "--export-csv needs a file"},
        {{"--export-csv", "a.csv", "--export-csv", "b.csv", "w"}, "--export-csv given twice"},
        {{"--export-csv", "a.csv", "--list", "w"}, "cannot be combined"},
        {{"--export-csv", "a.csv", "--to", "3", "w"}, "do not go with --export-csv"},
        {{"--export-csv", "a.csv"}, "no working folder"},
        {{"--contact-sheet"}, "--contact-sheet needs a file name"},
        {{"--contact-sheet=", "w"}, "--contact-sheet needs a file name"},
        {{"--contact-sheet", "", "w"}, "--contact-sheet needs a file name"},
        {{"--contact-sheet", "a.pdf", "--contact-sheet", "b.pdf", "w"}, "--contact-sheet given twice"},
        {{"--contact-sheet", "a.jpg", "w"}, "must end in .pdf or .png"},
        {{"--contact-sheet", "a.png", "--to", "3", "w"}, "do not go with --contact-sheet"},
        {{"--contact-sheet", "a.png"}, "no working folder"},
        {{"--contact-sheet", "a.png", "--export-csv", "b.csv", "w"}, "cannot be combined"},
        {{"--report"}, "--report needs a file"},
        {{"--report=", "w"}, "--report needs a file"},
        {{"--report", "a.json", "--report", "b.json", "w"}, "--report given twice"},
        {{"--missing", "--missing", "w"}, "--missing given twice"},
        {{"--list", "--missing", "w"}, "only with a batch run"},
        {{"--report", "a.json", "--export-csv", "b.csv", "w"}, "only with a batch run"},
        {{"--engine", "gecko", "w"}, "unknown engine gecko (browser or fetcher)"},
        {{"--engine=", "w"}, "unknown engine  (browser or fetcher)"},
        {{"--engine"}, "--engine needs a value"},
        {{"--engine", "fetcher", "--engine=browser", "w"}, "--engine given twice"},
        {{"--list", "--engine", "fetcher", "w"}, "--engine goes with a batch run only"},
        {{"--login", "EDC", "u", "--engine", "fetcher"}, "--engine goes with a batch run only"},
        {{"--export-csv", "a.csv", "--engine", "fetcher", "w"}, "--engine goes with a batch run only"},
        {{"--contact-sheet", "a.pdf", "--engine", "fetcher", "w"}, "--engine goes with a batch run only"},
        {{"--stac-search"}, "--stac-search needs a value"},
        {{"--stac-search", "u"}, "no working folder"},
        {{"--stac-search", "u", "--list", "w"}, "cannot be combined"},
        {{"--stac-search", "u", "--stac-search", "v", "w"}, "--stac-search given twice"},
        {{"--stac-search", "u", "--from", "2", "w"}, "--stac-search takes only"},
        {{"--stac-search", "u", "--pace", "2", "w"}, "--stac-search takes only"},
        {{"--stac-search", "u", "--query", "q", "--bbox", "1,2,3,4", "w"}, "does not go with --bbox"},
        {{"--stac-search", "u", "--bbox", "1,2,3", "w"}, "--bbox needs WEST,SOUTH,EAST,NORTH"},
        {{"--stac-search", "u", "--bbox", "1,5,3,4", "w"}, "south not above north"},
        {{"--stac-search", "u", "--bbox", "1,2,3,91", "w"}, "--bbox needs"},
        {{"--stac-search", "u", "--limit", "0", "w"}, "--limit needs a whole number"},
        {{"--stac-search", "u", "--max-items", "x", "w"}, "--max-items needs a whole number"},
        {{"--collection", "c", "w"}, "--collection goes with --stac-search only"},
        {{"--pace", "-1", "w"}, "--pace needs seconds"},
        {{"--list", "--pace", "2", "w"}, "--pace goes with a batch run only"},
        {{"--login", "EDC", "u", "--asset", "k"}, "--asset does not go with --login"},
        {{"--export-csv", "a.csv", "--suggest", "week", "w"}, "unknown period week for --suggest (month, season or year)"},
        {{"--export-csv", "a.csv", "--suggest"}, "--suggest needs a value"},
        {{"--export-csv", "a.csv", "--suggest", "year", "--suggest=month", "w"}, "--suggest given twice"},
        {{"--list", "--suggest", "year", "w"}, "--suggest goes with --export-csv and --timeline only"},
        {{"--timeline"}, "--timeline needs a file name"},
        {{"--timeline", "a.png", "--timeline", "b.png", "w"}, "--timeline given twice"},
        {{"--timeline", "a.jpg", "w"}, "must end in .png, .svg or .pdf"},
        {{"--timeline", "a.png", "--to", "3", "w"}, "do not go with --timeline"},
        {{"--timeline", "a.png", "--contact-sheet", "b.pdf", "w"}, "cannot be combined"},
        {{"--timeline", "a.png", "--engine", "fetcher", "w"}, "--engine goes with a batch run only"},
        {{"--timeline", "a.png", "--missing", "w"}, "only with a batch run"},
        {{"--map"}, "--map needs a file name"},
        {{"--map", "a.png", "--map", "b.png", "w"}, "--map given twice"},
        {{"--map", "a.tif", "w"}, "the map must end in .png, .svg or .pdf"},
        {{"--map", "a.png", "--from", "3", "w"}, "do not go with --map"},
        {{"--map", "a.png", "--list", "w"}, "cannot be combined"},
        {{"--map", "a.png", "--engine", "fetcher", "w"}, "--engine goes with a batch run only"},
        {{"--map", "a.png", "--report", "r.json", "w"}, "only with a batch run"},
        {{"--map", "a.png", "--pace", "2", "w"}, "--pace goes with a batch run only"},
        {{"--map", "a.png", "--suggest", "year", "w"}, "--suggest goes with --export-csv and --timeline only"},
    };
    for (const auto& [args, error] : cases) {
        const auto r = ParseArguments(args);
        // The expected text labels a failure, not the first word, because the first row has no
        // words at all and args[0] would not exist.
        EXPECT_FALSE(r.arguments) << error;
        EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
    }
}

TEST(CliArguments, MarkTakesIndexAndMarkPairsAndOnlyTheFolder) {
    using Marks = std::vector<std::pair<int, std::string>>;
    // Marks come back in the order typed, not sorted: "2=clear,1=keep" stays 2, then 1. Leading
    // zeros are dropped, so "0032768" becomes 32768. The largest index here, 999999999, still fits
    // an int, and the next number, 1000000000, is refused in the table below.
    const std::pair<std::vector<std::string>, Marks> good[] = {
        {{"--mark", "3=keep", "/w"}, {{3, "keep"}}},
        {{"--mark=1=reject,4=clear,32767=keep", "/w"}, {{1, "reject"}, {4, "clear"}, {32767, "keep"}}},
        {{"/w", "--mark", "2=clear,1=keep"}, {{2, "clear"}, {1, "keep"}}},
        // A STAC folder may hold any number of items: the listing, not the
        // parser, tells whether a scene is there.
        {{"--mark", "40000=keep,999999999=reject,0032768=clear", "/w"},
         {{40000, "keep"}, {999999999, "reject"}, {32768, "clear"}}},
    };
    for (const auto& [args, marks] : good) {
        const auto r = ParseArguments(args);
        ASSERT_TRUE(r.arguments) << args[0] << ": " << r.error;
        EXPECT_EQ(r.arguments->mode, Mode::Mark);
        EXPECT_EQ(r.arguments->folder, "/w");
        EXPECT_EQ(r.arguments->marks, marks);
    }
    // Wrong usage (exit 2), each with its reason.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--mark", "3", "/w"}, "N=keep|reject|clear"},
        {{"--mark", "x=keep", "/w"}, "\"x=keep\""},
        {{"--mark", "3=maybe", "/w"}, "unknown mark \"maybe\" for scene 3"},
        {{"--mark", "3=Keep", "/w"}, "unknown mark \"Keep\""},
        {{"--mark", "0=keep", "/w"}, "no scene has the index 0"},
        {{"--mark", "000=keep", "/w"}, "no scene has the index 000"},
        {{"--mark", "1000000000=keep", "/w"}, "no scene has the index 1000000000"},
        {{"--mark", "99999999999999999999=keep", "/w"}, "no scene has the index 99999999999999999999"},
        {{"--mark", "3=keep,,4=keep", "/w"}, "not \"\""},
        {{"--mark", "3=keep,3=reject", "/w"}, "scene 3 given twice"},
        {{"--mark", "-3=keep", "/w"}, "\"-3=keep\""},
        {{"--mark", "1=keep", "--mark", "2=keep", "/w"}, "--mark given twice"},
        {{"--mark", "1=keep", "--list", "/w"}, "cannot be combined"},
        {{"--mark", "1=keep", "--from", "2", "/w"}, "--mark takes no other option"},
        {{"--mark", "1=keep"}, "no working folder given"},
        {{"/w", "--mark"}, "--mark needs N=keep|reject|clear"},
    };
    // An index is quoted in the error as typed, so "000" is not shortened to 0. An empty item
    // between two commas is an error and not skipped, and a scene named twice is refused instead
    // of letting the last mark win. Here args[1] exists because each row has at least two words.
    for (const auto& [args, reason] : bad) {
        const auto r = ParseArguments(args);
        EXPECT_FALSE(r.arguments) << args[1];
        EXPECT_NE(r.error.find(reason), std::string::npos) << args[1] << ": " << r.error;
    }
}

// Every option with a value, in each of its forms: "--opt VALUE", "--opt=VALUE",
// without its value, misspelt, given twice, and beside the folder.
struct ValueOption {
    // The name stands without its dashes; the test puts "--" in front and also builds the "=" and
    // misspelt forms from it.
    std::string name;
    std::vector<std::string> mode;  // the words that make a command line it goes with
    // The sample must read differently from what an untouched CliArguments gives, or the check
    // that the value arrived fails. For --engine that means "fetcher", as the browser is the
    // default.
    std::string value;
    std::function<std::string(const sg::cli::CliArguments&)> read;  // where the value lands, as text
    // When true, the test leaves out the two forms with an empty value. The empty text then gets
    // its own treatment: --from accepts it, while --engine answers with "unknown engine" and not
    // with "needs a value".
    bool emptyIsAValue = false;  // "--opt=" is the empty text, read on by its mode
};

// Puts a bar between the words, so a failure shows where one word ends and the next begins: "--to"
// and "-4" become "--to|-4". Empty words at the front leave no trace, since no bar is written
// while the text is still empty.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : "|") + word;
    return text;
}

// The first list is taken by value and extended, so the option's own mode words stay as they are
// and can be reused for the next command line.
std::vector<std::string> Words(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

const std::vector<ValueOption>& ValueOptions() {
    using A = sg::cli::CliArguments;
    // Built once, on the first call, and returned by reference. Each reader turns its field into
    // text so that one loop can compare fields of different types. For --from and --to, "(none)"
    // stands for a field not set, which keeps it apart from an empty text.
    static const std::vector<ValueOption> options = {
        {"from", {}, "2", [](const A& a) { return a.from.value_or("(none)"); }, true},
        {"to", {"--list"}, "-4", [](const A& a) { return a.to.value_or("(none)"); }, true},
        {"engine", {}, "fetcher",
         [](const A& a) { return std::string(a.engine == sg::cli::Engine::Fetcher ? "fetcher" : "browser"); }, true},
        {"suggest", {"--export-csv", "o.csv"}, "season",
         [](const A& a) { return std::string(sg::review::SuggestPeriodText(a.suggest)); }, true},
        {"report", {"--missing"}, "r.json", [](const A& a) { return a.report; }},
        {"export-csv", {}, "o.csv", [](const A& a) { return a.output; }},
        {"contact-sheet", {}, "s.pdf", [](const A& a) { return a.output; }},
        {"timeline", {"--suggest", "year"}, "t.svg", [](const A& a) { return a.output; }},
        {"mark", {}, "3=keep,1=reject",
         [](const A& a) {
             // Writes the marks in their stored order, so the sample becomes "3=keep;1=reject;". A
             // parser that sorted the marks would still agree with itself here; the order as typed
             // is checked in the --mark test above.
             std::string text;
             for (const auto& [index, mark] : a.marks) text += std::to_string(index) + "=" + mark + ";";
             return text;
         }},
        {"stac-search", {"--limit", "5"}, "http://h/api", [](const A& a) { return a.stacUrl; }},
        {"collection", {"--stac-search", "http://h"}, "landsat", [](const A& a) { return Joined(a.collections); }},
        {"bbox", {"--stac-search", "http://h"}, "-1.5,2,3,4",
         [](const A& a) {
             // A box not set reads as four zeros, "0;0;0;0;", while the sample gives
             // "-1.5;2;3;4;", so a lost value shows. The other numbers work alike: an unset limit
             // reads as 0, which the parser does not accept as a real limit.
             std::ostringstream text;
             for (double d : a.bbox.value_or(std::array<double, 4>{})) text << d << ";";
             return text.str();
         }},
        {"datetime", {"--stac-search", "http://h"}, "2000-01-01T00:00:00Z/..", [](const A& a) { return a.datetime; }},
        {"query", {"--stac-search", "http://h"}, "box.query", [](const A& a) { return a.queryFile; }},
        {"limit", {"--stac-search", "http://h"}, "50", [](const A& a) { return std::to_string(a.limit.value_or(0)); }},
        {"max-items", {"--stac-search", "http://h"}, "120",
         [](const A& a) { return std::to_string(a.maxItems.value_or(0)); }},
        {"pace", {"--missing"}, "2.5", [](const A& a) { return std::to_string(a.paceSeconds); }},
        {"asset", {"--list"}, "thumbnail", [](const A& a) { return a.asset; }},
    };
    return options;
}

// Runs the same set of checks over each row of the table: both ways of giving the value, no value,
// a misspelling, a repeat, and the rules about the folder. An option that departs from the common
// behaviour needs a flag or a branch of its own, as the empty value and --collection have.
TEST(CliArguments, EveryValueOptionInEachOfItsForms) {
    for (const ValueOption& o : ValueOptions()) {
        const std::string option = "--" + o.name;
        // Adds the option's name to each failure inside this turn of the loop, which would
        // otherwise show only the line of the check.
        SCOPED_TRACE(option);
        // Both ways of giving the value read the same, before or after the folder.
        const auto spaced = ParseArguments(Words(o.mode, {option, o.value, "/w"}));
        ASSERT_TRUE(spaced.arguments) << spaced.error;
        // The spaced form sets the expected text, and the joined form is measured against it.
        // Comparing with the text of an untouched CliArguments makes sure that both forms did not
        // merely lose the value in the same way.
        const std::string expected = o.read(*spaced.arguments);
        EXPECT_NE(expected, o.read(sg::cli::CliArguments{})) << "the value went nowhere";
        EXPECT_EQ(spaced.arguments->folder, "/w");
        // Here the folder comes first: for --to the words are "/w", "--list", "--to=-4". The mode
        // must also come out the same as with the folder at the end.
        const auto joined = ParseArguments(Words({"/w"}, Words(o.mode, {option + "=" + o.value})));
        ASSERT_TRUE(joined.arguments) << joined.error;
        EXPECT_EQ(o.read(*joined.arguments), expected);
        EXPECT_EQ(joined.arguments->folder, "/w");
        EXPECT_EQ(joined.arguments->mode, spaced.arguments->mode);

        // Without its value: wrong usage saying what it needs, the same way for each.
        std::vector<std::vector<std::string>> without = {Words(o.mode, {"/w", option})};
        // The first form has the option as the last word, so there is nothing left to take. The
        // two added here do give a value, but an empty one, and must end in the same message.
        if (!o.emptyIsAValue) {
            without.push_back(Words(o.mode, {option + "=", "/w"}));
            without.push_back(Words(o.mode, {option, "", "/w"}));
        }
        for (const auto& args : without) {
            const auto r = ParseArguments(args);
            EXPECT_FALSE(r.arguments) << Joined(args);
            // Searching backwards from position 0 can only match at the very start, so this tests
            // that the error begins with the option's name. What follows "needs" differs from
            // option to option and is left open.
            EXPECT_EQ(r.error.rfind(option + " needs ", 0), 0u) << Joined(args) << ": " << r.error;
            EXPECT_TRUE(r.showUsage) << Joined(args);
        }

        // Misspelt, it is an unknown option, however it is given.
        for (const auto& args : {Words(o.mode, {option + "x", o.value, "/w"}),
                                 Words(o.mode, {option + "x=" + o.value, "/w"})}) {
            // Only the part before "=" is named: "--tox=-4" gives "unknown option --tox". The
            // error must be this one even though the misspelt option leaves its value behind as a
            // stray word in the spaced form.
            const auto r = ParseArguments(args);
            EXPECT_FALSE(r.arguments) << Joined(args);
            EXPECT_EQ(r.error, "unknown option " + option + "x");
        }

        // Given twice: only --collection may be.
        const auto twice = ParseArguments(Words(o.mode, {option, o.value, option + "=" + o.value, "/w"}));
        // The repeat mixes the spaced and the joined form, which count as the same option.
        // --collection keeps both values, even equal ones, instead of folding them into one.
        if (o.name == "collection") {
            ASSERT_TRUE(twice.arguments) << twice.error;
            EXPECT_EQ(twice.arguments->collections, (std::vector<std::string>{o.value, o.value}));
        } else {
            EXPECT_FALSE(twice.arguments);
            EXPECT_EQ(twice.error, option + " given twice");
        }

        // The value is the next word whatever it is; the folder is a word of its own.
        const auto dashed = ParseArguments(Words(o.mode, {option, o.value, "--", "-w"}));
        // The value is followed by "--" and a folder that begins with a dash, so neither may be
        // mistaken for the other.
        ASSERT_TRUE(dashed.arguments) << dashed.error;
        EXPECT_EQ(dashed.arguments->folder, "-w");
        // The value is never counted as the folder. With the option and its value alone the folder
        // is still missing, and with two further words there is one folder too many.
        EXPECT_EQ(ParseArguments(Words(o.mode, {option, o.value})).error, "no working folder given");
        EXPECT_EQ(ParseArguments(Words(o.mode, {option, o.value, "/w", "/v"})).error,
                  "more than one working folder given");
    }
}

// Here the whole error must match, not just a part as in the larger table. A word with one dash is
// not split into letters, so "-hx" is unknown although "-h" is help. With two unknown options the
// first one is named.
TEST(CliArguments, SwitchesAndUnknownWordsAreNamedAsTyped) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--list=yes", "/w"}, "--list takes no value"},
        {{"/w", "--missing=1"}, "--missing takes no value"},
        {{"-from", "2", "/w"}, "unknown option -from"},
        {{"-hx", "/w"}, "unknown option -hx"},
        {{"--frm=1", "/w"}, "unknown option --frm"},
        {{"---list", "/w"}, "unknown option ---list"},
        {{"/w", "-x", "--bogus"}, "unknown option -x"},
    };
    for (const auto& [args, error] : cases) {
        const auto r = ParseArguments(args);
        EXPECT_FALSE(r.arguments) << args[0];
        EXPECT_EQ(r.error, error);
        EXPECT_TRUE(r.showUsage);
    }
    // A word of a dash alone is an operand, as is the empty word.
    EXPECT_EQ(ParseArguments({"-"}).arguments->folder, "-");
    // An empty word counts as an operand, so the complaint is that the folder is empty and not
    // that none was given.
    EXPECT_EQ(ParseArguments({"--list", ""}).error, "the working folder is empty");
    // A second "--" is an operand too.
    EXPECT_EQ(ParseArguments({"--", "--"}).arguments->folder, "--");
    EXPECT_EQ(ParseArguments({"-h"}).arguments->mode, Mode::Help);
}

TEST(CliArguments, WordsComeBackByteForByte) {
    // Not UTF-8, then UTF-8 with Cyrillic: file names are bytes.
    const std::string latin = "/w/sc\xE8nes";
    // A hex escape in C++ takes in as many hex digits as follow it. These strings work because the
    // letter or dot after each last escape is no hex digit; with an "a" or a "c" there the literal
    // would have to be split.
    const std::string cyrillic = "/w/\xD1\x81\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBA\xD0\xB8.csv";
    const auto r = ParseArguments({"--export-csv", cyrillic, latin});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_EQ(r.arguments->output, cyrillic);
    EXPECT_EQ(r.arguments->folder, latin);
    // The centre is changed to capitals but the user name beside it is not touched, not even its
    // bytes outside ASCII.
    const auto login = ParseArguments({"--login", "edc", "\xC3\xA9l\xE8ve"});
    ASSERT_TRUE(login.arguments) << login.error;
    EXPECT_EQ(login.arguments->user, "\xC3\xA9l\xE8ve");
}

// The two functions differ in one point: IsLoginCentre wants the exact capitals, while
// LoginCentreNamed also finds a name typed in small letters. That is why "edc" is in the first
// list of refused names and not in the second. Neither trims blanks, so "EDC " is refused by both.
TEST(CliArguments, LoginCentresAreTheEightOfTheLoginDialog) {
    for (const char* c : {"ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC"}) {
        EXPECT_TRUE(sg::cli::IsLoginCentre(c)) << c;
    }
    for (const char* c : {"undetermined", "", "edc", "EDC ", "ALL"}) EXPECT_FALSE(sg::cli::IsLoginCentre(c)) << c;
    for (const char* c : {"undetermined", "", "EDC ", "ALL", "ed c"}) EXPECT_FALSE(sg::cli::LoginCentreNamed(c)) << c;
}

} // namespace

namespace {

TEST(CliArguments, MaxCloudAndStacCollections) {
    auto r = sg::cli::ParseArguments({"--stac-search", "http://h/api", "--max-cloud", "20", "/w"});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_EQ(r.arguments->maxCloud, 20);
    // Zero is a real limit, so the field is optional: 0 means no cloud at all, and an empty field
    // means that no limit was asked for.
    EXPECT_EQ(sg::cli::ParseArguments({"--stac-search", "u", "--max-cloud=0", "/w"}).arguments->maxCloud, 0);
    EXPECT_EQ(sg::cli::ParseArguments({"--stac-search", "u", "/w"}).arguments->maxCloud, std::nullopt);

    // This mode needs only the address of the service; a folder is an error here, while in
    // --stac-search it is required.
    r = sg::cli::ParseArguments({"--stac-collections", "http://h/api"});
    ASSERT_TRUE(r.arguments) << r.error;
    EXPECT_EQ(r.arguments->mode, sg::cli::Mode::StacCollections);
    EXPECT_EQ(r.arguments->stacUrl, "http://h/api");

    // The rows test both ends of the range from 0 to 100 with 101 and -1, and 12.5 shows that a
    // fraction is not rounded. The first two also check that the refused value is quoted at the
    // end of the message.
    const std::pair<std::vector<std::string>, std::string> wrong[] = {
        {{"--stac-search", "u", "--max-cloud", "101", "/w"}, "--max-cloud needs a whole percentage from 0 to 100: 101"},
        {{"--stac-search", "u", "--max-cloud", "-1", "/w"}, "--max-cloud needs a whole percentage from 0 to 100: -1"},
        {{"--stac-search", "u", "--max-cloud", "12.5", "/w"}, "--max-cloud needs a whole percentage"},
        {{"--max-cloud", "5", "/w"}, "--max-cloud goes with --stac-search only"},
        {{"--stac-collections", "u", "/w"}, "--stac-collections takes no folder"},
        {{"--stac-collections", "u", "--collection", "c"}, "--stac-collections takes no other option"},
        {{"--stac-collections", "u", "--stac-search", "v", "/w"}, "cannot be combined"},
    };
    for (const auto& [words, error] : wrong) {
        const auto parsed = sg::cli::ParseArguments(words);
        EXPECT_FALSE(parsed.arguments) << error;
        EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
    }
}

// One job is the default. The samples take the upper end, 16, and the numbers just outside, 0 and
// 17; words, negative numbers and fractions get the same message, so the caller sees the permitted
// range in each case.
TEST(CliArguments, JobsFromOneToSixteenWithABatchRunOnly) {
    using sg::cli::ParseArguments;
    EXPECT_EQ(ParseArguments({"/w"}).arguments->jobs, 1);
    EXPECT_EQ(ParseArguments({"--jobs", "8", "/w"}).arguments->jobs, 8);
    EXPECT_EQ(ParseArguments({"--jobs=16", "/w"}).arguments->jobs, 16);
    for (const char* bad : {"0", "17", "x", "-2", "1.5"}) {
        const auto r = ParseArguments({"--jobs", bad, "/w"});
        EXPECT_FALSE(r.arguments) << bad;
        EXPECT_NE(r.error.find("--jobs needs a whole number from 1 to 16"), std::string::npos) << r.error;
    }
    // Listing and searching refuse --jobs even with a valid number. Only the refusal is checked
    // here, not its wording.
    EXPECT_FALSE(ParseArguments({"--list", "--jobs", "2", "/w"}).arguments);
    EXPECT_FALSE(ParseArguments({"--stac-search", "http://x", "--jobs", "2", "/w"}).arguments);
}

} // namespace
