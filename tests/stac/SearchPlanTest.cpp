// Where a search goes: the landing page's search links and conformance
// classes; how a cloud limit is sent; the collections of an API.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StacFixtures.h"
#include "stac/StacCollections.h"
#include "stac/StacSearch.h"
#include "state/StepError.h"

namespace {

using sg::stac::CloudFilter;
using sg::stac::SearchAnswer;
using sg::stac::SearchRequest;

// Answers GETs by address from a table; records every request.
struct TableApi {
    // The key is the exact address, query included. The method plays no part in the lookup.
    std::map<std::string, SearchAnswer> pages;
    std::vector<SearchRequest> requests;
    // The function returned holds a pointer to this object, so the TableApi must outlive every use
    // of it and stay where it is.
    sg::stac::SearchFetch Fetch() {
        return [this](const SearchRequest& r) {
            requests.push_back(r);
            const auto found = pages.find(r.url);
            // An address not in the table answers 404 with an empty object, after the request was
            // recorded. Tests rely on this for a missing landing page.
            return found == pages.end() ? SearchAnswer{404, "{}"} : found->second;
        };
    }
    // Lists method and address of the requests in the order they were made, repeats included. A
    // comparison with the full list therefore also proves that nothing else was asked.
    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& r : requests) urls.push_back(r.method + " " + r.url);
        return urls;
    }
};

TEST(SearchPlan, TheLandingPageGivesTheSearchLinkAndItsConformance) {
    TableApi api;
    // The table has the address without the slash that PlanSearch is given at its end, so the
    // slash must be dropped before the request or the answer would be 404.
    api.pages["http://stac.test/v1"] = {200, sg::test::StacFixture("landing-post.json")};
    const auto plan = sg::stac::PlanSearch("http://stac.test/v1/", api.Fetch());
    EXPECT_EQ(plan.searchUrl, "http://stac.test/v1/search");
    EXPECT_TRUE(plan.post);  // of a GET and a POST link, the POST
    EXPECT_EQ(plan.notice, "");
    EXPECT_EQ(plan.dataUrl, "http://stac.test/v1/collections");
    EXPECT_EQ(sg::stac::CloudFilterFor(plan), CloudFilter::Query);
    EXPECT_EQ(api.Urls(), (std::vector<std::string>{"GET http://stac.test/v1"}));  // conformsTo: no /conformance

    // A GET-only link, relative; the classes from /conformance.
    TableApi get;
    get.pages["http://stac.test/cmr"] = {200, sg::test::StacFixture("landing-get.json")};
    // Two classes are needed for a CQL2 filter: the filter class of the item search and an
    // encoding, here cql2-text. Release candidate versions such as v1.0.0-rc.2 count as well.
    get.pages["http://stac.test/cmr/conformance"] = {
        200, R"({"conformsTo": ["https://api.stacspec.org/v1.0.0-rc.2/item-search#filter",
                                "http://www.opengis.net/spec/cql2/1.0/conf/cql2-text"]})"};
    const auto getPlan = sg::stac::PlanSearch("http://stac.test/cmr", get.Fetch());
    // The path is not the usual /search, so this address can only come from the link of the
    // landing page.
    EXPECT_EQ(getPlan.searchUrl, "http://stac.test/cmr/items/search");
    EXPECT_FALSE(getPlan.post);
    EXPECT_EQ(getPlan.dataUrl, "http://stac.test/cmr/collections2");
    EXPECT_EQ(sg::stac::CloudFilterFor(getPlan), CloudFilter::Cql2Text);
    EXPECT_EQ(get.Urls(), (std::vector<std::string>{"GET http://stac.test/cmr", "GET http://stac.test/cmr/conformance"}));

    sg::stac::SearchParameters p;
    p.collections = {"landsat-c2-l2", "SC:AST_L1T.003"};
    p.bbox = std::array<double, 4>{-105.5, 39.0, -104.25, 40.5};
    p.datetime = "2020-01-01T00:00:00Z/2020-12-31T23:59:59Z";
    p.limit = 50;
    p.maxCloud = 20;
    // For a GET everything goes into the query and the body stays empty. The filter
    // "eo:cloud_cover <= 20" has its spaces, < and = escaped as %20, %3C and %3D, while the
    // commas, colons and slashes of the other values stay readable. The box keeps 39.0 as a
    // decimal, the cloud limit is written as 20.
    EXPECT_EQ(sg::stac::FirstRequest(getPlan, p, CloudFilter::Cql2Text),
              (SearchRequest{"GET",
                             "http://stac.test/cmr/items/search?collections=landsat-c2-l2,SC:AST_L1T.003"
                             "&bbox=-105.5,39.0,-104.25,40.5&datetime=2020-01-01T00:00:00Z/2020-12-31T23:59:59Z"
                             "&limit=50&filter-lang=cql2-text&filter=eo:cloud_cover%20%3C%3D%2020",
                             ""}));
}

TEST(SearchPlan, WithoutALandingPageOrASearchLinkURLSlashSearchAndANotice) {
    struct Case {
        const char* name;
        SearchAnswer landing;
        // The whole notice is compared, since it must tell three things: which address was read,
        // what was wrong with it and where the search goes instead.
        const char* notice;
    } cases[] = {
        {"missing", {404, "not here"}, "The landing page http://stac.test/api could not be read (HTTP 404); "
                                       "searching http://stac.test/api/search instead"},
        {"html", {200, "<html>"}, "The landing page http://stac.test/api is not a JSON object; "
                                  "searching http://stac.test/api/search instead"},
        {"no link", {200, R"({"links": [{"rel": "self", "href": "x"}]})"},
         "The landing page http://stac.test/api names no search link; searching http://stac.test/api/search instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableApi api;
        api.pages["http://stac.test/api"] = c.landing;
        // The last argument says whether the conformance classes are needed. With false, no cloud
        // limit is at stake and a missing landing page leads to no further request.
        const auto plan = sg::stac::PlanSearch("http://stac.test/api", api.Fetch(), false);
        EXPECT_EQ(plan.searchUrl, "http://stac.test/api/search");
        EXPECT_TRUE(plan.post);
        EXPECT_EQ(plan.notice, c.notice);
    }
    // A transfer that throws must not end the planning. Its message goes into the notice, and the
    // plan falls back to the address with /search as it does for a 404.
    auto thrower = [](const SearchRequest&) -> SearchAnswer { throw sg::StepError("refused"); };
    EXPECT_EQ(sg::stac::PlanSearch("http://x", thrower).notice,
              "The landing page http://x could not be read: refused; searching http://x/search instead");

    // A search address is the endpoint itself: no landing page is read.
    TableApi direct;
    // The slash at the end is dropped first, and only then does the address end in /search and
    // count as an endpoint.
    const auto plan = sg::stac::PlanSearch("http://stac.test/api/search/", direct.Fetch(), false);
    EXPECT_EQ(plan.searchUrl, "http://stac.test/api/search");
    EXPECT_EQ(plan.notice, "");
    EXPECT_TRUE(direct.requests.empty());
    // ... and its conformance read from the API when a cloud limit needs it.
    sg::stac::PlanSearch("http://stac.test/api/search", direct.Fetch(), true);
    // The address of the API is the endpoint without its /search. The empty table answers 404
    // here, and the plan is made all the same.
    EXPECT_EQ(direct.Urls(), (std::vector<std::string>{"GET http://stac.test/api/conformance"}));
}

TEST(SearchPlan, TheCloudLimitGoesAsTheAPIDeclares) {
    sg::stac::SearchParameters p;
    p.collections = {"c"};
    p.maxCloud = 30;
    struct Case {
        std::vector<std::string> classes;
        CloudFilter filter;
        // Compared as text, so the order of the members and the absence of spaces count too. The
        // third case declares the filter class without an encoding, which gives no way to write
        // the filter, so the limit is left out of the body as in the fourth.
        const char* body;
    } cases[] = {
        {{"https://api.stacspec.org/v1.0.0/item-search#query"}, CloudFilter::Query,
         R"({"collections":["c"],"query":{"eo:cloud_cover":{"lte":30}}})"},
        {{"https://api.stacspec.org/v1.0.0/item-search#filter", "http://www.opengis.net/spec/cql2/1.0/conf/cql2-json"},
         CloudFilter::Cql2Json,
         R"({"collections":["c"],"filter-lang":"cql2-json","filter":{"op":"<=","args":[{"property":"eo:cloud_cover"},30]}})"},
        {{"https://api.stacspec.org/v1.0.0/item-search#filter"}, CloudFilter::None, R"({"collections":["c"]})"},
        {{"https://api.stacspec.org/v1.0.0/item-search"}, CloudFilter::None, R"({"collections":["c"]})"},
    };
    for (const Case& c : cases) {
        // DirectPlan reads no landing page, so the classes are put in by hand and each case
        // depends on them alone.
        sg::stac::SearchPlan plan = sg::stac::DirectPlan("http://h/api");
        plan.conformsTo = c.classes;
        EXPECT_EQ(sg::stac::CloudFilterFor(plan), c.filter) << c.body;
        EXPECT_EQ(sg::stac::FirstRequest(plan, p, c.filter).body, c.body);
    }
}

TEST(SearchPlan, WithoutACloudFilterTheCloudierItemsAreDroppedAndCounted) {
    // The values lie around the limit of 30: 12.5 below, 30 on it, 80 and 100 above, and one item
    // without a value. The page has no "links" member, which ends the paging like an empty one.
    const std::string page = R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "id": "clear", "properties": {"eo:cloud_cover": 12.5}},
        {"type": "Feature", "id": "cloudy", "properties": {"eo:cloud_cover": 80}},
        {"type": "Feature", "id": "edge", "properties": {"eo:cloud_cover": 30}},
        {"type": "Feature", "id": "unknown", "properties": {}},
        {"type": "Feature", "id": "overcast", "properties": {"eo:cloud_cover": 100}}]})";
    std::vector<SearchRequest> asked;
    auto fetch = [&](const SearchRequest& r) {
        asked.push_back(r);
        return SearchAnswer{200, page};
    };
    sg::stac::SearchParameters p;
    p.maxCloud = 30;
    // A direct plan declares no conformance classes, so there is no filter to send and the search
    // has to drop the items itself.
    const auto result = sg::stac::SearchAllPages(sg::stac::DirectPlan("http://h/api"), p, {}, fetch);
    std::vector<std::string> ids;
    const auto document = nlohmann::json::parse(result.collection);
    for (const auto& f : document.at("features")) ids.push_back(f.at("id").get<std::string>());
    // Only values above the limit are dropped. "edge" with exactly 30 stays, as lte would keep it,
    // and so does "unknown", whose cover nobody stated.
    EXPECT_EQ(ids, (std::vector<std::string>{"clear", "edge", "unknown"}));
    EXPECT_EQ(asked.at(0).body, "{}");  // every item asked for
    EXPECT_EQ(result.cloudier, 2u);
    // The parameters are passed in because the notice names the limit, 30 %.
    EXPECT_EQ(result.Notices(p),
              (std::vector<std::string>{"2 items dropped: cloud cover above 30 % (the API offers no cloud filter)"}));
}

TEST(StacCollections, EveryPageInOrderWithTitlesAndIntervals) {
    TableApi api;
    // The landing page names the address of the collections, and the first page there links to
    // ?page=2. The three table entries are therefore read in this order.
    api.pages["http://stac.test/v1"] = {200, sg::test::StacFixture("landing-post.json")};
    api.pages["http://stac.test/v1/collections"] = {200, sg::test::StacFixture("collections-1.json")};
    api.pages["http://stac.test/v1/collections?page=2"] = {200, sg::test::StacFixture("collections-2.json")};
    std::vector<std::string> lines;
    for (const auto& entry : sg::stac::ListCollections("http://stac.test/v1", api.Fetch())) {
        // A line is id, title and interval parted by tabs. A missing title or interval leaves its
        // column empty but keeps the tab, so the columns do not shift, and an interval without an
        // end stops after the slash.
        lines.push_back(sg::stac::CollectionLine(entry));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"landsat-c2-l2\tLandsat Collection 2 Level-2\t1982-08-22T00:00:00Z/",
                                               "naip\t\t2010-01-01T00:00:00Z/2023-12-31T00:00:00Z",
                                               "SC:AST_L1T.003\tASTER L1T V003\t"}));

    // No landing page: URL/collections. A page that leads back is refused.
    TableApi loop;
    loop.pages["http://stac.test/v1/collections"] = {200, sg::test::StacFixture("collections-1.json")};
    // Page 2 links to page 1, so the page refused is the third, and the message gives it that
    // number with the address asked again.
    loop.pages["http://stac.test/v1/collections?page=2"] = {
        200, R"({"collections": [{"id": "b"}], "links": [{"rel": "next", "href": "http://stac.test/v1/collections"}]})"};
    try {
        sg::stac::ListCollections("http://stac.test/v1", loop.Fetch());
        // Reached only if the loop was not noticed. FAIL ends the test there, and an exception of
        // another type is not caught here, so it fails the test as well.
        FAIL() << "no error";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("Page 3 of the collections (http://stac.test/v1/collections)"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
