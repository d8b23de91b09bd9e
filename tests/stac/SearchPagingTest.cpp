// The paging of a search into the items file: pages asked twice, items
// streamed into a temporary file that replaces the file only at the end,
// nesting and numbers beyond range, items without an id, the record of the
// search, cancelling; and a replay of real APIs' pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stac/SearchPage.h"
#include "stac/StacItems.h"
#include "stac/StacSearch.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

using sg::stac::SearchAnswer;
using sg::stac::SearchRequest;

// Pastes its arguments into the JSON without escaping: features is a ready list of JSON values
// parted by commas, so a test can pass an odd or broken item, and next must hold no quote or
// backslash. An empty next gives "links": [], which ends a search at this page.
std::string Page(const std::string& features, const std::string& next) {
    return R"({"type": "FeatureCollection", "stac_version": "1.0.0", "features": [)" + features + R"(], "links": [)" +
           (next.empty() ? "" : R"({"rel": "next", "href": ")" + next + R"("})") + "]}";
}

std::string Item(const std::string& id) {
    return R"({"type": "Feature", "id": ")" + id + R"(", "properties": {"datetime": "2000-01-01T00:00:00Z"}})";
}

// Gives the ids in the order of the collection. An id that is no string comes back as its JSON
// text, so the number 7 compares equal to "7". A feature without an id makes at() throw, which
// fails the calling test.
std::vector<std::string> Ids(const std::string& collection) {
    std::vector<std::string> ids;
    const auto document = nlohmann::json::parse(collection);
    for (const auto& f : document.at("features")) {
        ids.push_back(f.at("id").is_string() ? f.at("id").get<std::string>() : f.at("id").dump());
    }
    return ids;
}

// Turns a failure into text that can be compared. A run that should fail and does not gives "no
// error", so the comparison shows what was missing. What is not derived from std::exception passes
// through.
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(SearchPaging, APageAskedAgainEndsTheSearchNamingIt) {
    // A -> B -> A, and a page that leads to itself.
    std::map<std::string, std::string> loops[] = {
        {{"http://x/search?p=a", Page(Item("a"), "http://x/search?p=b")},
         {"http://x/search?p=b", Page(Item("b"), "http://x/search?p=a")}},
        {{"http://x/search?p=a", Page(Item("a"), "http://x/search?p=a")}},
    };
    for (const auto& pages : loops) {
        // Counts the transfers, so that a page refused before it is fetched can be told from one
        // fetched and then refused.
        int calls = 0;
        auto fetch = [&](const SearchRequest& r) {
            ++calls;
            // The search opens with a POST, answered by page 1, whose link leads to p=a. That link
            // names no method, so it is followed by GET, and p=a is page 2 in both loops. An
            // address outside the table makes at() throw, and its message would then fail the
            // comparison below.
            return r.method == "POST" ? SearchAnswer{200, Page(Item("first"), "http://x/search?p=a")}
                                      : SearchAnswer{200, pages.at(r.url)};
        };
        const std::string error = ErrorOf([&] { sg::stac::SearchAllPages("http://x", {}, 0, fetch); });
        // Page 1 is the POST and the pages of the table follow it, so the first repeat has the
        // number size + 2. For A -> B -> A that is 2 + 2 = 4, for the page leading to itself 1 + 2
        // = 3.
        const int again = static_cast<int>(pages.size()) + 2;
        EXPECT_EQ(error, "Page " + std::to_string(again) + " of the search (GET http://x/search?p=a) is page 2 again: "
                         "the API sent page 2 again, and the search stops there");
        // The repeat is known by its request, before any transfer: where page 4 is refused, only 3
        // fetches were made.
        EXPECT_EQ(calls, again - 1);
    }
    // The same address with another body is another page.
    int calls = 0;
    auto tokens = [&](const SearchRequest& r) {
        ++calls;
        const std::string next = calls < 3 ? R"({"rel": "next", "href": "/search", "method": "POST", "body": {"token": ")" +
                                                 std::to_string(calls) + R"("}})"
                                           : "";
        return SearchAnswer{200, R"({"type": "FeatureCollection", "features": [)" + Item("i" + std::to_string(calls)) +
                                     R"(], "links": [)" + next + "]}"};
        (void)r;
    };
    EXPECT_EQ(sg::stac::SearchAllPages("http://x", {}, 0, tokens).items, 3u);
}

TEST(SearchPaging, ItemsStreamIntoTheFileWhichIsReplacedOnlyAtTheEnd) {
    sg::test::TempDir work;
    work.write("stac-items.geojson", "earlier");
    const std::string path = work.file("stac-items.geojson");
    // The name of the temporary file is a dot, the name of the target and ".part", in the same
    // folder. The checks below look for exactly this name, so a change of it in the search must be
    // made here too.
    const std::string part = work.file(".stac-items.geojson.part");
    // Lets one fetch serve both runs: the first fails at page 3, the second goes through to the
    // end.
    bool failLast = true;
    std::vector<std::string> seenBeforePage3;
    auto fetch = [&](const SearchRequest& r) {
        if (r.method == "POST") return SearchAnswer{200, Page(Item("p1a") + "," + Item("p1b"), "/search?p=2")};
        if (r.url == "http://x/search?p=2") return SearchAnswer{200, Page(Item("p2a"), "/search?p=3")};
        // By the third page, the first two are in the temporary file already.
        std::ifstream in(part);
        // Replaces the content of the vector, so it holds one text after page 3 was asked for and
        // none if the search never came that far. Items still waiting in a stream's buffer would
        // be missing from this text.
        seenBeforePage3.assign({std::string(std::istreambuf_iterator<char>(in), {})});
        return failLast ? SearchAnswer{503, "busy"} : SearchAnswer{200, Page(Item("p3a"), "")};
    };
    sg::stac::SearchParameters p;
    p.bbox = std::array<double, 4>{-10, 20, 30, 40.5};
    const auto plan = sg::stac::DirectPlan("http://x");
    EXPECT_EQ(ErrorOf([&] { sg::stac::SearchToFile(plan, p, {}, fetch, path); }),
              "Page 3 of the search (GET http://x/search?p=3) answered HTTP 503");
    // The failure comes after three items were written, yet the file keeps its old content and the
    // temporary one is gone.
    EXPECT_EQ(work.read("stac-items.geojson"), "earlier");
    EXPECT_FALSE(std::filesystem::exists(part));
    // An ASSERT, because the loop after it reads element 0.
    ASSERT_EQ(seenBeforePage3.size(), 1u);
    for (const char* id : {"p1a", "p1b", "p2a"}) EXPECT_NE(seenBeforePage3[0].find(id), std::string::npos) << id;

    failLast = false;
    const auto result = sg::stac::SearchToFile(plan, p, {}, fetch, path);
    EXPECT_EQ(result.items, 4u);
    EXPECT_EQ(result.pages, 3u);
    EXPECT_EQ(Ids(work.read("stac-items.geojson")), (std::vector<std::string>{"p1a", "p1b", "p2a", "p3a"}));
    EXPECT_FALSE(std::filesystem::exists(part));
    // The reader takes the file, and the box of the search from it.
    const auto items = sg::stac::ParseItems(work.read("stac-items.geojson"));
    EXPECT_EQ(items.items.size(), 4u);
    // The box went through the text of the file and back, and must come out with the same four
    // numbers, 40.5 included.
    EXPECT_EQ(items.searchBox, p.bbox);
    EXPECT_EQ(items.stacVersion, "1.0.0");
}

TEST(SearchPaging, TheFileRecordsWhatWasAsked) {
    auto fetch = [](const SearchRequest&) { return SearchAnswer{200, Page(Item("a"), "")}; };
    sg::stac::SearchParameters p;
    // Parameters left at their defaults write no member of their own: the record then holds the
    // address alone, with no empty lists or nulls.
    const auto bare = nlohmann::json::parse(sg::stac::SearchAllPages("http://x/api", p, 0, fetch).collection);
    EXPECT_EQ(bare.at("scenegrab:search"), nlohmann::json::parse(R"({"url": "http://x/api"})"));
    p.collections = {"landsat-c2-l2", "naip"};
    p.bbox = std::array<double, 4>{-105.5, 39, -104, 40};
    p.datetime = "2020-01-01/2020-02-01";
    // The limit is set here and absent from the expected record. The comparison covers all members
    // of the object, so a "limit" written into the file would fail the test.
    p.limit = 10;
    p.maxCloud = 40;
    const auto full = nlohmann::json::parse(sg::stac::SearchAllPages("http://x/api", p, 0, fetch).collection);
    // The url is the address of the API as given, without the /search that the requests add.
    // Numbers compare by value, so 39 equals a 39.0 in the file.
    EXPECT_EQ(full.at("scenegrab:search"),
              nlohmann::json::parse(R"({"url": "http://x/api", "collections": ["landsat-c2-l2", "naip"],
                                        "bbox": [-105.5, 39, -104, 40], "datetime": "2020-01-01/2020-02-01",
                                        "max_cloud": 40})"));
}

TEST(SearchPaging, DeepNestingIsRefusedAndNumbersBeyondRangeReadAsNull) {
    // 100000 open brackets are enough to exhaust the stack of a parser that calls itself for each
    // level. The search must stop at its own limit of 256 and name the page.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    auto nested = [&](const SearchRequest&) {
        return SearchAnswer{200, Page(R"({"type": "Feature", "id": "deep", "properties": {"x": )" + deep + "}}", "")};
    };
    EXPECT_EQ(ErrorOf([&] { sg::stac::SearchAllPages("http://x", {}, 0, nested); }),
              "Page 1 of the search (POST http://x/search) nests its JSON deeper than 256 levels");

    auto huge = [](const SearchRequest&) {
        // 1e400 is beyond a double, whose largest value is about 1.8e308, and -1E+999 adds the
        // sign, the capital E and the plus. The note holds the same digits inside a string and
        // must stay, and -2.5E-3 is an ordinary number that must keep its value.
        return SearchAnswer{200, Page(R"({"type": "Feature", "id": "big", "properties": {"eo:cloud_cover": 1e400,
                                         "note": "1e400 stays", "small": -2.5E-3, "neg": -1E+999}})",
                                      "")};
    };
    const auto result = sg::stac::SearchAllPages("http://x", {}, 0, huge);
    const auto item = nlohmann::json::parse(result.collection).at("features").at(0);
    EXPECT_EQ(item.at("id"), "big");
    EXPECT_TRUE(item.at("properties").at("eo:cloud_cover").is_null());
    EXPECT_TRUE(item.at("properties").at("neg").is_null());
    EXPECT_EQ(item.at("properties").at("note"), "1e400 stays");
    EXPECT_DOUBLE_EQ(item.at("properties").at("small").get<double>(), -2.5e-3);
    // ParsePage takes any JSON value, here an array. Its second element has 1e400 after an escaped
    // quote, which is still inside the string.
    EXPECT_TRUE(sg::stac::ParsePage(R"([1e400, "a\"1e400", 2])").at(0).is_null());
}

TEST(SearchPaging, ItemsWithoutAnIdAreDroppedAndCounted) {
    auto fetch = [](const SearchRequest&) {
        // Of these six values, 42 is no object and {"type": "Feature"} has no id, so two are
        // dropped and four stay in their order.
        return SearchAnswer{200, Page(Item("a") + R"(, 42, {"type": "Feature"}, {"id": ""}, {"id": 7}, )" + Item("b"), "")};
    };
    const auto result = sg::stac::SearchAllPages("http://x", {}, 0, fetch);
    // An empty or numeric id is an id still: the reader names such items.
    EXPECT_EQ(Ids(result.collection), (std::vector<std::string>{"a", "", "7", "b"})) << result.collection;
    EXPECT_EQ(result.withoutId, 2u);
    EXPECT_EQ(result.Notices({}), (std::vector<std::string>{"2 items dropped: not a JSON object with an id"}));
}

TEST(SearchPaging, ACancelledSearchStopsItsTransferAndWritesNothing) {
    sg::test::TempDir work;
    work.write("stac-items.geojson", "earlier");
    sg::stac::SearchCancel cancel;
    // Counts the runs of the hook. Cancel() calls it, which gives a running transfer the chance to
    // be stopped, and one cancel must call it once.
    int hooked = 0;
    cancel.SetHook([&] { ++hooked; });
    int calls = 0;
    auto fetch = [&](const SearchRequest&) -> SearchAnswer {
        // The first call delivers a page with one item, so the cancel falls into a search that
        // already has something to write.
        if (++calls == 2) {
            cancel.Cancel();  // as from the window, while the transfer runs
            // The transfer ends with an error of its own, but the caller must see SearchCancelled:
            // a cancelled search is told apart from a failed one.
            throw sg::StepError("Transfer cancelled");
        }
        // Every page links to one with a higher number, so this search has no end of its own and
        // repeats no page. Only the cancel can stop it.
        return SearchAnswer{200, Page(Item("i" + std::to_string(calls)), "/search?p=" + std::to_string(calls + 1))};
    };
    sg::stac::SearchOptions options;
    // The options keep a pointer, so the cancel object has to outlive the search.
    options.cancel = &cancel;
    EXPECT_THROW(sg::stac::SearchToFile(sg::stac::DirectPlan("http://x"), {}, options, fetch,
                                        work.file("stac-items.geojson")),
                 sg::stac::SearchCancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(work.read("stac-items.geojson"), "earlier");
    EXPECT_FALSE(std::filesystem::exists(work.file(".stac-items.geojson.part")));
}

// The token a request of a replayed search asks for: "next" or "token" of a
// POST body or of the address's query.
std::string TokenOf(const SearchRequest& r) {
    if (r.method == "POST") {
        const auto body = nlohmann::json::parse(r.body);
        for (const char* key : {"next", "token"}) {
            if (body.contains(key)) return body[key].get<std::string>();
        }
        // A request without a token is the first of a search. The empty text is then the key under
        // which the replay looks up its first page.
        return "";
    }
    // Each key carries its ? or &, so a parameter whose name merely ends in "token", such as
    // page_token, does not match.
    for (const char* key : {"?next=", "&next=", "?token=", "&token="}) {
        const std::size_t at = r.url.find(key);
        if (at == std::string::npos) continue;
        const std::size_t start = at + std::string(key).size();
        return r.url.substr(start, r.url.find('&', start) - start);
    }
    return "";
}

TEST(SearchPaging, RealAPIsPagesReplayed) {
    // The folder beside the project, or where SG_STAC_REAL_DIR says.
    const char* given = std::getenv("SG_STAC_REAL_DIR");
    const std::filesystem::path real = given && *given ? given : SG_STAC_REAL_DIR;
    // Without the recorded pages the test is skipped, not failed, so the suite also runs where the
    // folder is absent.
    if (!std::filesystem::exists(real / "replay.json")) GTEST_SKIP() << "no " << real;
    const auto replay = nlohmann::json::parse(sg::test::TempDir::ReadFile((real / "replay.json").string()));
    struct Case {
        const char* scenario;
        // maxItems 0 sets no limit: "astraea" then gives its 30 items over 4 pages. "pc-naip" is
        // cut at 30 items and must ask for no page after its third.
        std::size_t maxItems, items, pages;
    } cases[] = {{"astraea", 0, 30, 4}, {"es-multi", 0, 2, 2}, {"pc-naip", 30, 30, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        const auto& scenario = replay.at("scenarios").at(c.scenario);
        std::vector<std::string> expected;
        auto fetch = [&](const SearchRequest& r) {
            const std::string token = TokenOf(r);
            const auto& pages = scenario.at("pages");
            // A token the recording does not know answers 404, which ends the search with an
            // error, so a wrongly followed link cannot pass unnoticed.
            if (!pages.contains(token)) return SearchAnswer{404, "{}"};
            const std::string text =
                sg::test::TempDir::ReadFile((real / pages[token].at("file").get<std::string>()).string());
            const auto document = nlohmann::json::parse(text);
            // Collects the ids as they are served, in the order of the requests, as the measure
            // for the collection written.
            for (const auto& f : document.at("features")) expected.push_back(f.at("id").get<std::string>());
            return SearchAnswer{200, text};
        };
        const std::string api = "http://stac-replay.invalid" + scenario.at("api").get<std::string>();
        sg::stac::SearchOptions options;
        options.maxItems = c.maxItems;
        const auto result = sg::stac::SearchAllPages(sg::stac::DirectPlan(api), {}, options, fetch);
        EXPECT_EQ(result.items, c.items);
        EXPECT_EQ(result.pages, c.pages);
        // The last page may serve more items than the limit admits, and those are cut from the
        // expectation. Had fewer been served, resize would add empty ids and the comparison would
        // fail.
        expected.resize(c.items);
        EXPECT_EQ(Ids(result.collection), expected);
        EXPECT_EQ(sg::stac::ParseItems(result.collection).items.size(), c.items);
    }
}

} // namespace
