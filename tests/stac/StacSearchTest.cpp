/*
 * Follows a paged STAC search from the first request to the joined collection, without a network.
 * SearchBody and SearchUrl form the first request, NextRequest derives the following one from a
 * page's next link, and SearchAllPages runs the whole chain through a callable that the test
 * supplies. FixtureApi plays the server and records each request, so the tests compare what was
 * asked as well as what came back. A bad status, a page that is not JSON, an unusable next link
 * and a link that loops all end in StepError.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StacFixtures.h"
#include "stac/StacSearch.h"
#include "state/StepError.h"

namespace {

using sg::stac::SearchAnswer;
using sg::stac::SearchRequest;

TEST(StacSearch, FirstBodyHoldsWhatWasGiven) {
    sg::stac::SearchParameters p;
    // Parameters that were not given are left out of the body and not sent as null or empty lists,
    // so nothing given makes an empty object.
    EXPECT_EQ(sg::stac::SearchBody(p), "{}");
    p.collections = {"landsat-c2l1"};
    p.bbox = std::array<double, 4>{-122.5, 37.25, -121.0, 38.0};
    p.datetime = "1999-07-01T00:00:00Z/2000-12-31T23:59:59Z";
    p.limit = 50;
    // The body is compared as text, so the order of the members counts too, and -121.0 has to keep
    // its decimal.
    EXPECT_EQ(sg::stac::SearchBody(p),
              R"({"collections":["landsat-c2l1"],"bbox":[-122.5,37.25,-121.0,38.0],)"
              R"("datetime":"1999-07-01T00:00:00Z/2000-12-31T23:59:59Z","limit":50})");
    // The three spellings of the base lead to one address: "search" is added once, with one slash,
    // and not again when it is already there.
    EXPECT_EQ(sg::stac::SearchUrl("http://h/api"), "http://h/api/search");
    EXPECT_EQ(sg::stac::SearchUrl("http://h/api/"), "http://h/api/search");
    EXPECT_EQ(sg::stac::SearchUrl("http://h/api/search"), "http://h/api/search");
}

TEST(StacSearch, BoxesAsTyped) {
    EXPECT_EQ(sg::stac::ParseBbox("-10.5,20,30,40.25"), (std::array<double, 4>{-10.5, 20, 30, 40.25}));
    // Blanks around the numbers are allowed. A west edge of 170 with an east edge of -170 is
    // valid, as a box may cross the 180th meridian.
    EXPECT_EQ(sg::stac::ParseBbox(" 170, -5 ,-170,5"), (std::array<double, 4>{170, -5, -170, 5}));
    // Refused are a wrong count, text that is not wholly a number, a longitude beyond 180, a
    // latitude beyond 90, and a south edge above the north one: "0,5,0,4" has south 5 and north 4.
    for (const char* text : {"", "1,2,3", "1,2,3,4,5", "a,2,3,4", "1,2,3,4x", "181,0,0,0", "0,91,0,92", "0,5,0,4"}) {
        EXPECT_EQ(sg::stac::ParseBbox(text), std::nullopt) << text;
    }
}

TEST(StacSearch, HrefsResolveAgainstTheAddressOfThePage) {
    // The base has a port, a path and a query, so each form of href shows what it keeps.
    // "/root?p=1" keeps host and port, "search?token=b" replaces the last segment and the old
    // query, "?token=c" replaces the query alone, and "//cdn/x" keeps just the scheme.
    const std::string base = "http://h:8/api/v1/search?token=a";
    EXPECT_EQ(sg::stac::ResolveHref(base, "https://other/x"), "https://other/x");
    EXPECT_EQ(sg::stac::ResolveHref(base, "/root?p=1"), "http://h:8/root?p=1");
    EXPECT_EQ(sg::stac::ResolveHref(base, "search?token=b"), "http://h:8/api/v1/search?token=b");
    EXPECT_EQ(sg::stac::ResolveHref(base, "?token=c"), "http://h:8/api/v1/search?token=c");
    EXPECT_EQ(sg::stac::ResolveHref(base, "./next"), "http://h:8/api/v1/next");
    EXPECT_EQ(sg::stac::ResolveHref(base, "//cdn/x"), "http://cdn/x");
    // A base without a path still needs a slash between host and href.
    EXPECT_EQ(sg::stac::ResolveHref("http://h", "search"), "http://h/search");
}

TEST(StacSearch, NextLinksAsGetAsPostAndAsMergedPost) {
    const SearchRequest first{"POST", "http://h/api/search", R"({"bbox":[1,2,3,4],"limit":10})"};
    // link is the next link as the server writes it; the other three are the request that must
    // come from it.
    struct Case {
        const char* link;
        const char* method;
        const char* url;
        const char* body;
    } cases[] = {
        {R"({"rel":"next","href":"http://h/api/search?page=2"})", "GET", "http://h/api/search?page=2", ""},
        {R"({"rel":"next","href":"search","method":"POST","body":{"token":"t2"},"merge":true})", "POST",
         "http://h/api/search", R"({"bbox":[1,2,3,4],"limit":10,"token":"t2"})"},
        {R"({"rel":"next","href":"search","method":"post","body":{"token":"t2","limit":5},"merge":false})", "POST",
         "http://h/api/search", R"({"token":"t2","limit":5})"},
        // merged values replace, and a null drops the member
        {R"({"rel":"next","href":"search","method":"POST","body":{"limit":null,"bbox":[0,0,1,1]},"merge":true})",
         "POST", "http://h/api/search", R"({"bbox":[0,0,1,1]})"},
        {R"({"rel":"next","href":"/other","method":"POST"})", "POST", "http://h/other", R"({"bbox":[1,2,3,4],"limit":10})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The self link stands before the next link, so the right one has to be found by its rel
        // and not by its place.
        const std::string page = std::string(R"({"type":"FeatureCollection","features":[],"links":[{"rel":"self","href":"x"},)") +
                                 c.link + "]}";
        // The last argument is the body that a merge starts from. With a limit of 10 there and
        // {"limit":null,"bbox":[0,0,1,1]} in the link, the limit goes and the box is replaced.
        // With merge false the link's body stands alone, and a POST link without a body sends the
        // earlier one again. The method is compared without regard to case.
        const std::optional<SearchRequest> next = sg::stac::NextRequest(page, first, first.body);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->method, c.method);
        EXPECT_EQ(next->url, c.url);
        EXPECT_EQ(next->body, c.body);
    }
    // No next link is the normal end of a search and gives an empty optional. A next link without
    // an href, or with a method such as PUT, throws, because taking it for the end would cut the
    // result short unnoticed.
    EXPECT_FALSE(sg::stac::NextRequest(R"({"links":[{"rel":"prev","href":"x"}]})", first, first.body));
    EXPECT_FALSE(sg::stac::NextRequest(R"({"features":[]})", first, first.body));
    EXPECT_THROW(sg::stac::NextRequest(R"({"links":[{"rel":"next"}]})", first, first.body), sg::StepError);
    EXPECT_THROW(sg::stac::NextRequest(R"({"links":[{"rel":"next","href":"x","method":"PUT"}]})", first, first.body),
                 sg::StepError);
}

// Answers the fixtures' three pages: the first POST, the merged POST, the GET.
class FixtureApi {
public:
    SearchAnswer operator()(const SearchRequest& request) {
        requests.push_back(request);
        // The request is recorded before this check, so failAt counts from one: 2 fails the second
        // request. The default 0 matches none, as there is at least one request by now.
        if (failAt == requests.size()) return {500, "oops"};
        // The two POSTs differ in their token: the first body has none, the merged one holds
        // "page2". A wrong merge would therefore bring page 1 again.
        if (request.method == "POST" && request.body.find("page2") == std::string::npos) {
            return {200, sg::test::StacFixture("page1.json")};
        }
        if (request.method == "POST") return {200, sg::test::StacFixture("page2.json")};
        if (request.url == "http://stac.test/api/search?token=page3") return {200, sg::test::StacFixture("page3.json")};
        // An address that the fixtures do not know becomes a failed page, so a badly resolved link
        // cannot pass unseen.
        return {404, ""};
    }
    std::vector<SearchRequest> requests;
    std::size_t failAt = 0;
};

// at() throws when a member is missing, so a feature without an id fails the test and is not left
// out of the list.
std::vector<std::string> Ids(const std::string& collection) {
    std::vector<std::string> ids;
    const auto doc = nlohmann::json::parse(collection);
    EXPECT_EQ(doc.at("type"), "FeatureCollection");
    for (const auto& f : doc.at("features")) ids.push_back(f.at("id").get<std::string>());
    return ids;
}

TEST(StacSearch, PagesFollowedToTheEndInOrder) {
    FixtureApi api;
    sg::stac::SearchParameters p;
    p.collections = {"c"};
    p.limit = 2;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    // The limit of 0 means no limit here: all five items come back. The lambda holds api by
    // reference, so the requests are recorded in this object even if the callable is copied.
    const auto result = sg::stac::SearchAllPages(
        "http://stac.test/api", p, 0, [&](const SearchRequest& r) { return api(r); },
        [&](std::size_t page, std::size_t items) { told.emplace_back(page, items); });
    EXPECT_EQ(result.pages, 3u);
    EXPECT_EQ(result.items, 5u);
    EXPECT_EQ(Ids(result.collection), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
    EXPECT_EQ(nlohmann::json::parse(result.collection).value("stac_version", ""), "1.0.0");
    ASSERT_EQ(api.requests.size(), 3u);
    EXPECT_EQ(api.requests[0], (SearchRequest{"POST", "http://stac.test/api/search", R"({"collections":["c"],"limit":2})"}));
    // The second body is the first one with the token merged in; collections and limit must
    // survive the merge.
    EXPECT_EQ(api.requests[1],
              (SearchRequest{"POST", "http://stac.test/api/search", R"({"collections":["c"],"limit":2,"token":"page2"})"}));
    EXPECT_EQ(api.requests[2], (SearchRequest{"GET", "http://stac.test/api/search?token=page3", ""}));
    // The second number is the running total and not the size of the page: 2, then 2 + 2, then 4 +
    // 1.
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 4}, {3, 5}}));
}

TEST(StacSearch, MaxItemsEndsThePagingEarly) {
    FixtureApi api;
    // Page 1 brings two items and page 2 two more; the fourth is cut off to leave three, and page
    // 3 is never asked for.
    const auto result = sg::stac::SearchAllPages("http://stac.test/api", {}, 3, [&](const SearchRequest& r) { return api(r); });
    EXPECT_EQ(Ids(result.collection), (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(result.pages, 2u);
    EXPECT_EQ(api.requests.size(), 2u);
}

TEST(StacSearch, AFailedPageEndsTheSearchNamingIt) {
    FixtureApi api;
    api.failAt = 2;
    try {
        sg::stac::SearchAllPages("http://stac.test/api", {}, 0, [&](const SearchRequest& r) { return api(r); });
        FAIL() << "no error";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("Page 2 of the search"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("HTTP 500"), std::string::npos) << e.what();
    }
    auto thrower = [](const SearchRequest&) -> SearchAnswer { throw sg::StepError("refused"); };
    EXPECT_THROW(sg::stac::SearchAllPages("http://x", {}, 0, thrower), sg::StepError);
    // A status of 200 is not enough: a body that is not JSON ends the search as well.
    auto html = [](const SearchRequest&) { return SearchAnswer{200, "<html>"}; };
    EXPECT_THROW(sg::stac::SearchAllPages("http://x", {}, 0, html), sg::StepError);
}

TEST(StacSearch, ALinkBackToTheSameRequestEndsTheSearchAsAFailure) {
    int calls = 0;
    auto loop = [&](const SearchRequest&) {
        ++calls;
        return SearchAnswer{200, R"({"type":"FeatureCollection","features":[{"id":"x"}],)"
                                 R"("links":[{"rel":"next","href":"http://x/search?p=1"}]})"};
    };
    // The first request is a POST to /search, and its link leads to a GET with p=1, which is new.
    // The answer to that links to itself, so the search stops before a third call, and the items
    // gathered so far are not returned as if complete.
    EXPECT_THROW(sg::stac::SearchAllPages("http://x", {}, 0, loop), sg::StepError);
    EXPECT_EQ(calls, 2);
}

} // namespace
