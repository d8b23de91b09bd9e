// The demo gateway's second STAC catalogue (CMR-STAC shapes at /cmr-stac) and
// the Earthdata-Login-like round trip in front of its files, over loopback
// with plain libcurl requests.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "BasicAuth.h"
#include "DemoGateway.h"
#include "HopClient.h"
#include "LogQueries.h"
#include "stac/StacItems.h"
#include "support/TempDir.h"

namespace sg::test::e2e {
namespace {

using json = nlohmann::json;

// These credentials go both to the gateway, through its arguments, and to the clients under test.
// They differ from the "demo" and "secret" the fixture also hands the gateway, so an Authorization
// value in the log shows which login it belongs to.
const std::string kLoginUser = "earth";
const std::string kLoginPassword = "moon:2 x";  // a colon and a blank travel in Basic too
const std::string kProvider = "/cmr-stac/DEMOCLOUD";
// Path of the first item's only thumbnail, which the search test compares with the asset's href
// and the login tests then fetch. Both paths are without a host, so that Data() can add the port
// of the running gateway.
const std::string kFirstThumbnail = "/demo-protected/G2164151-DEMOCLOUD/G2164151-DEMOCLOUD.jpg";
const std::string kPreviewPng = "/demo-protected/G2164155-DEMOCLOUD/G2164155-DEMOCLOUD.png";

// rfind with position 0 can match only at the very start, so a longer text is not searched through
// as find() would do.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// The gateway with the second catalogue's login on, and the URLs of its hosts.
class StacArchive : public ::testing::Test {
protected:
    // --stac-login puts the round trip in front of the files. --log-cookies adds a seventh column
    // to the request log, which the tests reading kCookie depend on. A derived fixture replaces
    // the whole list, it does not add to it.
    explicit StacArchive(std::vector<std::string> args = {"--stac-login", "--log-cookies", "--login-user", kLoginUser,
                                                          "--login-password", kLoginPassword})
        : gateway(temp.path(), "demo", "secret", args) {}

    std::string Root() const { return "http://127.0.0.1:" + std::to_string(gateway.Port()) + "/cmr-stac"; }
    std::string Api() const { return "http://127.0.0.1:" + std::to_string(gateway.Port()) + kProvider; }
    std::string Data(const std::string& path) const { return "http://" + gateway.HostPort("data.localhost") + path; }
    std::string Login() const { return "http://" + gateway.HostPort("urs.localhost"); }

    // The status is checked with EXPECT because gtest's ASSERT macros need a function returning
    // void. Parsing without exceptions turns a body that is no JSON into a discarded value, and
    // the status check has already printed that body. Each call has a client of its own, so no
    // state carries over between searches.
    json Search(const json& body) {
        HopClient client;
        const Walk w = client.PostJson(Api() + "/search", body.dump());
        EXPECT_EQ(w.status, 200) << w.body << w.error;
        return json::parse(w.body, nullptr, false);
    }

    // Must stay declared before the gateway: the gateway's constructor takes this folder, and
    // members are destroyed in reverse order, so the folder outlives the process writing into it.
    sg::test::TempDir temp;
    DemoGateway gateway;
};

class StacArchiveWithoutLogin : public StacArchive {
protected:
    // The empty list takes the place of the default arguments, so neither the login nor the log's
    // cookie column is switched on.
    StacArchiveWithoutLogin() : StacArchive({}) {}
};

TEST_F(StacArchive, RootListsTheProviderWhoseLandingPageLeadsToSearchAndCollections) {
    HopClient client;
    const json root = json::parse(client.Get(Root()).body, nullptr, false);
    ASSERT_TRUE(root.is_object());
    bool child = false;
    // One matching link is enough, in any position: |= keeps an earlier match when later links
    // differ. The href must equal Api() exactly, host and port included.
    for (const json& link : root["links"]) child |= link["rel"] == "child" && link["href"] == Api();
    EXPECT_TRUE(child) << root.dump();

    const json landing = json::parse(client.Get(Api()).body, nullptr, false);
    ASSERT_TRUE(landing.is_object());
    EXPECT_EQ(landing["type"], "Catalog");
    const auto classes = landing["conformsTo"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(classes.begin(), classes.end(), "https://api.stacspec.org/v1.0.0/item-search"), classes.end());
    std::set<std::string> searches;
    // Each search link becomes one "METHOD href" string, such as "GET " followed by the search
    // address. Comparing sets ignores the order of the links but still fails on a search link with
    // another method or address.
    for (const json& link : landing["links"]) {
        if (link["rel"] == "search") searches.insert(link["method"].get<std::string>() + " " + link["href"].get<std::string>());
    }
    EXPECT_EQ(searches, (std::set<std::string>{"GET " + Api() + "/search", "POST " + Api() + "/search"}));

    const json collections = json::parse(client.Get(Api() + "/collections").body, nullptr, false);
    ASSERT_EQ(collections["collections"].size(), 1u);
    EXPECT_EQ(collections["collections"][0]["id"], "demo-cmr");
    EXPECT_EQ(client.Get(Api() + "/collections/demo-cmr").status, 200);
    // The colons of the id travel as %3A in the path, and the item that comes back must hold them
    // decoded again.
    const Walk item = client.Get(Api() + "/collections/demo-cmr/items/SC%3AAST_L1T.003%3A2164151");
    ASSERT_EQ(item.status, 200) << item.body;
    EXPECT_EQ(json::parse(item.body)["id"], "SC:AST_L1T.003:2164151");
    // An id of the same form that belongs to no scene, so the lookup itself must fail and not the
    // reading of the path.
    EXPECT_EQ(client.Get(Api() + "/collections/demo-cmr/items/SC%3AAST_L1T.003%3A9").status, 404);
}

TEST_F(StacArchive, SearchAnswersInTheShapesOfRealArchives) {
    // A limit of 8 brings the whole demo catalogue in one page. The checks below pick items by
    // position, so the order of the scenes is part of what this test holds fixed.
    const json page = Search({{"collections", {"demo-cmr"}}, {"limit", 8}});
    ASSERT_EQ(page["features"].size(), 8u) << page.dump();
    const json& f = page["features"];
    const std::string dataHost = "http://" + gateway.HostPort("data.localhost") + "/";

    // CMR-STAC: untyped thumbnails with a role and a title, data and metadata beside them.
    EXPECT_EQ(f[0]["id"], "SC:AST_L1T.003:2164151");
    const json& thumb = f[0]["assets"]["thumbnail"];
    // With no media type to go by, a reader has to recognise this image by its key or its role.
    EXPECT_FALSE(thumb.contains("type"));
    EXPECT_EQ(thumb["roles"], json::array({"thumbnail"}));
    EXPECT_TRUE(thumb["title"].is_string());
    EXPECT_EQ(thumb["href"], Data(kFirstThumbnail));
    EXPECT_EQ(f[0]["assets"]["download"]["roles"], json::array({"data"}));
    EXPECT_EQ(f[0]["assets"]["metadata"]["type"], "application/json");
    // The second item numbers its assets from 0 and has no plain "thumbnail" key, which is why the
    // reader is expected to settle on "thumbnail_0" further down.
    for (const char* key : {"thumbnail_0", "thumbnail_1", "download_0", "download_1"}) {
        ASSERT_TRUE(f[1]["assets"].contains(key)) << key;
        EXPECT_FALSE(f[1]["assets"][key].contains("type")) << key;
    }
    EXPECT_FALSE(f[1]["assets"].contains("thumbnail"));
    // Date-only times with eo:platform; a time at an offset; the rest in UTC.
    const std::regex dateOnly(R"(\d{4}-\d\d-\d\d)");
    // regex_match needs the whole string to fit, so a time with seconds or a trailing Z would fail
    // here. The pattern stops at minutes, followed by the offset.
    const std::regex offset(R"(\d{4}-\d\d-\d\dT\d\d:\d\d-05:00)");
    EXPECT_TRUE(std::regex_match(f[1]["properties"]["datetime"].get<std::string>(), dateOnly));
    EXPECT_TRUE(std::regex_match(f[2]["properties"]["datetime"].get<std::string>(), dateOnly));
    EXPECT_EQ(f[2]["properties"]["eo:platform"], "LANDSAT_7");
    EXPECT_EQ(f[2]["stac_version"], "0.7.0");
    EXPECT_TRUE(std::regex_match(f[3]["properties"]["datetime"].get<std::string>(), offset));
    // A PNG preview and no JPEG at all.
    const json& preview = f[4]["assets"]["rendered_preview"];
    EXPECT_EQ(preview["type"], "image/png");
    EXPECT_EQ(preview["roles"], json::array({"overview"}));
    for (const auto& [key, asset] : f[4]["assets"].items()) {
        // value() supplies an empty text for assets without a type, which plain indexing of a
        // const object could not do.
        EXPECT_NE(asset.value("type", ""), "image/jpeg") << key;
        EXPECT_EQ(key.find("thumbnail"), std::string::npos) << key;
    }

    for (const json& item : f) {
        // Every image and data file on the data host; footprints closed and tilted.
        for (const auto& [key, asset] : item["assets"].items()) {
            const std::string href = asset["href"];
            if (key == "metadata" || key == "tilejson" || StartsWith(href, "s3://")) continue;
            EXPECT_TRUE(StartsWith(href, dataHost)) << key << " " << href;
        }
        const json& ring = item["geometry"]["coordinates"][0];
        // Five positions make a closed four-cornered ring, the last repeating the first.
        ASSERT_EQ(ring.size(), 5u);
        EXPECT_EQ(ring[0], ring[4]);
        // GeoJSON positions are longitude, then latitude. In an upright box the first two corners
        // would share a latitude, and the first and fourth a longitude; both must differ here, so
        // code that assumes an upright box shows up.
        EXPECT_NE(ring[0][1], ring[1][1]) << "the top edge leans";
        EXPECT_NE(ring[0][0], ring[3][0]) << "the side edge leans";
    }

    // As the folder's reader takes them.
    const sg::stac::StacItems read = sg::stac::ParseItems(page.dump());
    // The reader gets the serialised page, as it would from a file, and must keep all 8 items in
    // the same order for the index checks below to hold.
    ASSERT_EQ(read.items.size(), 8u);
    // The colons of "SC:AST_L1T.003:2164151" become underscores in the file name, the dot stays,
    // and the extension follows the image format.
    EXPECT_EQ(read.items[0].image, "SC_AST_L1T.003_2164151.jpg");
    EXPECT_EQ(read.items[0].assetKey, "thumbnail");
    EXPECT_EQ(read.items[0].link, Data(kFirstThumbnail));
    EXPECT_EQ(read.items[1].assetKey, "thumbnail_0");
    EXPECT_EQ(read.items[2].platform, "LANDSAT_7");
    // A date without a time is read as midnight: "2003-07-14" would become "2003-07-14T00:00:00".
    EXPECT_EQ(read.items[2].acquired, f[2]["properties"]["datetime"].get<std::string>() + "T00:00:00");
    // The offset time is the same minute as the item's UTC start.
    EXPECT_EQ(read.items[3].acquired, f[3]["properties"]["start_datetime"].get<std::string>().substr(0, 16) + ":00");
    EXPECT_EQ(read.items[4].assetKey, "rendered_preview");
    EXPECT_EQ(read.items[4].format, sg::stac::ImageFormat::Png);
    EXPECT_EQ(read.items[4].link, Data(kPreviewPng));
    std::set<std::string> names;
    for (const auto& item : read.items) {
        EXPECT_FALSE(item.acquired.empty()) << item.id;
        // Images are stored under these names in one folder, so two equal names would mean one
        // image replacing another. The set has 8 entries only if all of them differ.
        names.insert(item.image);
    }
    EXPECT_EQ(names.size(), 8u);
}

TEST_F(StacArchive, SearchPagesWithTheWholeBodyOrAGetLinkAndKeepsToItsCollection) {
    // POST: each next link carries the whole body with the next page.
    json body = {{"collections", {"demo-cmr"}}, {"limit", 3}};
    std::vector<std::string> ids;
    // Eight items at three a page take three rounds, of 3, 3 and 2. The cap of ten ends the test
    // if the gateway kept handing out next links.
    for (int pages = 0; pages < 10; ++pages) {
        const json page = Search(body);
        for (const json& item : page["features"]) ids.push_back(item["id"]);
        json next;
        for (const json& link : page["links"]) {
            if (link["rel"] == "next") next = link;
        }
        // next stays null unless a link with rel "next" was found, which marks the last page.
        if (next.is_null()) break;
        EXPECT_EQ(next["method"], "POST");
        EXPECT_EQ(next["href"], Api() + "/search");
        // A missing or false "merge" means the link's body stands by itself. That is why the loop
        // replaces its body with it and does not combine the two.
        EXPECT_FALSE(next.value("merge", false));
        EXPECT_EQ(next["body"]["collections"], body["collections"]);
        EXPECT_EQ(next["body"]["limit"], 3);
        body = next["body"];
    }
    ASSERT_EQ(ids.size(), 8u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 8u);
    // The last page has no next link, so body still holds the request that fetched it, page 3.
    EXPECT_EQ(body["page"], 3);

    HopClient client;
    const Walk get = client.Get(Api() + "/search?collections=demo-cmr&limit=5");
    ASSERT_EQ(get.status, 200);
    const json first = json::parse(get.body);
    std::string nextHref;
    for (const json& link : first["links"]) {
        if (link["rel"] == "next") nextHref = link["href"];
    }
    ASSERT_FALSE(nextHref.empty());
    const json second = json::parse(client.Get(nextHref).body);
    ASSERT_EQ(second["features"].size(), 3u);
    // Five items came on the first GET page, so the second starts with the sixth, ids[5]. This
    // also shows that GET and POST use the same order.
    EXPECT_EQ(second["features"][0]["id"], ids[5]);

    // A collection this catalogue does not have gives an empty page with status 200, which
    // Search() checks, and not an error.
    EXPECT_TRUE(Search({{"collections", {"landsat-7-demo"}}})["features"].empty());
    // A limit below one and a collection name outside an array are refused, not quietly corrected.
    EXPECT_EQ(client.PostJson(Api() + "/search", R"({"limit": 0})").status, 400);
    EXPECT_EQ(client.PostJson(Api() + "/search", R"({"collections": "demo-cmr"})").status, 400);
}

TEST_F(StacArchive, ImageOnlyAfterBasicAtTheLoginHostAndTheCookieRoundTrip) {
    HopClient client;
    // The login is tied to the login host's name, without a port. The client may offer it there
    // and nowhere else, which the log checks below confirm.
    client.SetLogin("urs.localhost", kLoginUser, kLoginPassword);
    const Walk walk = client.Get(Data(kFirstThumbnail));
    ASSERT_EQ(walk.status, 200) << walk.error << walk.body;
    EXPECT_EQ(walk.contentType, "image/jpeg");
    // Every JPEG starts with these three bytes, so a login page served as an image would fail
    // here.
    EXPECT_EQ(walk.body.substr(0, 3), "\xFF\xD8\xFF");

    // data -> login -> data's callback -> data.
    ASSERT_EQ(walk.hops.size(), 4u);
    EXPECT_EQ(walk.hops[0].status, 302);
    EXPECT_TRUE(StartsWith(walk.hops[0].location, Login() + "/oauth/authorize?")) << walk.hops[0].location;
    EXPECT_NE(walk.hops[0].location.find("redirect_uri=http%3A%2F%2Fdata.localhost%3A"), std::string::npos);
    EXPECT_EQ(walk.hops[1].status, 302);
    EXPECT_TRUE(StartsWith(walk.hops[1].location, Data("/urs_callback?code="))) << walk.hops[1].location;
    EXPECT_EQ(walk.hops[2].status, 302);
    EXPECT_EQ(walk.hops[2].location, Data(kFirstThumbnail));
    // Only the callback's answer hands out the session cookie, together with the redirect back to
    // the file first asked for.
    ASSERT_EQ(walk.hops[2].setCookies.size(), 1u);
    EXPECT_TRUE(StartsWith(walk.hops[2].setCookies[0], "demo-archive-session=")) << walk.hops[2].setCookies[0];
    EXPECT_NE(walk.hops[2].setCookies[0].find("HttpOnly"), std::string::npos);

    // With the cookie the next file comes at once; the PNG preview is a PNG.
    const Walk png = client.Get(Data(kPreviewPng));
    ASSERT_EQ(png.status, 200);
    EXPECT_EQ(png.hops.size(), 1u);
    EXPECT_EQ(png.contentType, "image/png");
    EXPECT_EQ(png.body.substr(0, 8), "\x89PNG\r\n\x1a\n");

    // The log: Basic at the login host only, the session cookie at the data host only.
    const auto log = gateway.LogLines();
    const std::string basic = "Basic " + demo::Base64Encode(kLoginUser + ":" + kLoginPassword);
    int loginLines = 0, withCookie = 0;
    for (const auto& line : log) {
        // Seven columns because the fixture passes --log-cookies; the kCookie lookups below need
        // the last one.
        ASSERT_EQ(line.size(), 7u);
        const std::string& host = FieldOf(line, kHost);
        if (StartsWith(host, "urs.localhost:")) {
            ++loginLines;
            EXPECT_EQ(FieldOf(line, kAuthorization), basic);
            EXPECT_EQ(FieldOf(line, kCookie).find("demo-archive-session"), std::string::npos);
        }
        if (StartsWith(host, "data.localhost:") && FieldOf(line, kCookie).find("demo-archive-session=") == 0) ++withCookie;
    }
    // One request to the login host for two images: the preview was served on the cookie alone.
    EXPECT_EQ(loginLines, 1);
    EXPECT_EQ(withCookie, 2);  // the thumbnail after the callback, and the preview
    EXPECT_EQ(CountAuthorizedAt(log, "data.localhost:"), 0);
    // The thumbnail refused at first, the callback, the thumbnail with its cookie, and the
    // preview.
    EXPECT_EQ(CountHost(log, "data.localhost:"), 4);
}

TEST_F(StacArchive, WithoutOrWithWrongCredentialsTheLoginEndsIn401) {
    for (const std::string& password : {std::string(), std::string("wrong")}) {
        HopClient client;
        // The first round sets no login at all, the second a wrong password. Both must end the
        // same way.
        if (!password.empty()) client.SetLogin("urs.localhost", kLoginUser, password);
        const Walk walk = client.Get(Data(kFirstThumbnail));
        EXPECT_EQ(walk.status, 401) << password;
        // The walk stops at the login host: no code is issued, so there is no redirect to the
        // callback.
        ASSERT_EQ(walk.hops.size(), 2u);
        EXPECT_EQ(walk.hops[1].wwwAuthenticate, "Basic realm=\"Please enter your Earthdata Login credentials\"");
        EXPECT_TRUE(walk.hops[1].setCookies.empty());
        // Nor does the data host let it in afterwards.
        EXPECT_EQ(client.Get(Data(kFirstThumbnail), 1).status, 302);
    }
    // The gateway lives through both rounds, so this one look at its log covers them both.
    EXPECT_EQ(CountMentions(gateway.LogLines(), "demo-archive-session="), 0);
}

TEST_F(StacArchive, ForgedCookiesAndCodesGetNoImageAndACodeServesOnce) {
    HopClient stranger;
    // An invented session value is treated like no cookie at all: the client is sent to the login,
    // not given the file.
    EXPECT_EQ(stranger.Once(Data(kFirstThumbnail), "demo-archive-session=0123456789abcdef00000001").status, 302);
    EXPECT_EQ(stranger.Once(Data("/urs_callback?code=0123456789abcdef00000001&state=%2F")).status, 400);

    // A code from the login host, taken by hand: once it sets the cookie, then no more.
    HopClient client;
    client.SetLogin("urs.localhost", kLoginUser, kLoginPassword);
    // Two hops end the walk before the callback is requested, so the code in the last Location is
    // still unused.
    const Walk toLogin = client.Get(Data(kFirstThumbnail), 2);
    ASSERT_EQ(toLogin.hops.size(), 2u);
    const std::string callback = toLogin.hops[1].location;
    ASSERT_TRUE(StartsWith(callback, Data("/urs_callback?code="))) << callback;
    // A separate client without cookies spends the code, so the 400 on the second request comes
    // from the code being used up and not from a session already open.
    HopClient other;
    const Walk used = other.Once(callback);
    EXPECT_EQ(used.status, 302);
    EXPECT_EQ(used.hops[0].setCookies.size(), 1u);
    EXPECT_EQ(other.Once(callback).status, 400);
    // The state sends the client back on the data host only.
    const Walk away = client.Get(Login() + "/oauth/authorize?client_id=demo-archive&response_type=code&redirect_uri=" +
                                     "http%3A%2F%2F" + gateway.HostPort("data.localhost") +
                                     "%2Furs_callback&state=%2F%2Felsewhere.localhost%2Fx",
                                 2);
    ASSERT_EQ(away.hops.size(), 2u);
    // The state in this request decodes to "//elsewhere.localhost/x", which a browser reads as an
    // address on another host. The redirect must go to the data host's root instead.
    EXPECT_EQ(away.hops[1].location, Data("/"));
    // A login for some other redirect_uri is refused.
    EXPECT_EQ(client.Once(Login() + "/oauth/authorize?client_id=demo-archive&response_type=code&redirect_uri=" +
                          "http%3A%2F%2Felsewhere.localhost%2Furs_callback")
                  .status,
              400);
}

TEST_F(StacArchive, TheLogShowsALoginsAuthorizationThatReachesTheDataHost) {
    // A careless client: libcurl following the redirects itself, told to send
    // its credentials to every host. It gets the image, and the log tells.
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string body;
    const std::string url = Data(kFirstThumbnail);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // By default libcurl keeps credentials to the first host of a transfer, here the data host.
    // This option sends them along to the login host as well, and again to the data host on the
    // way back.
    curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 1L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, kLoginUser.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, kLoginPassword.c_str());
    // Setting this option switches on libcurl's cookie handling. Without it the session cookie
    // from the callback would be dropped and the last step sent to the login again.
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // The unary plus turns the lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs. Returning any count other than the bytes received would make libcurl
    // abort the transfer.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* d, std::size_t s, std::size_t n, void* out) {
        static_cast<std::string*>(out)->append(d, s * n);
        return s * n;
    });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
    // libcurl writes the response code through a pointer to long, so a narrower type would be
    // overwritten past its end.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body.substr(0, 3), "\xFF\xD8\xFF");
    // The first request to the data host carries the credentials already, and the requests after
    // the login carry them again, so two is a lower bound.
    EXPECT_GE(CountAuthorizedAt(gateway.LogLines(), "data.localhost:"), 2);
}

TEST_F(StacArchiveWithoutLogin, TheDataHostServesAtOnceAndTheLogKeepsItsSixColumns) {
    HopClient client;
    const Walk walk = client.Get(Data(kFirstThumbnail));
    ASSERT_EQ(walk.status, 200);
    EXPECT_EQ(walk.hops.size(), 1u);
    // Fetched a second time by the fixture's own request, the file must be the same byte for byte.
    EXPECT_EQ(walk.body, gateway.Get("data.localhost", kFirstThumbnail).body);
    // The first scene has a single thumbnail, so a numbered second one is unknown there, while the
    // next line's scene has one.
    EXPECT_EQ(client.Get(Data("/demo-protected/G2164151-DEMOCLOUD/G2164151-DEMOCLOUD_2.jpg")).status, 404);
    EXPECT_EQ(client.Get(Data("/demo-protected/G2164152-DEMOCLOUD/G2164152-DEMOCLOUD_2.jpg")).status, 200);
    EXPECT_EQ(client.Get(Data("/demo-protected/G2164159-DEMOCLOUD/G2164159-DEMOCLOUD.jpg")).status, 404);  // 8 scenes
    for (const auto& line : gateway.LogLines()) EXPECT_EQ(line.size(), 6u);
}

} // namespace
} // namespace sg::test::e2e

namespace sg::test::e2e {
namespace {

// The program itself: --stac-search over the CMR-shaped catalogue, then the
// batch with the login in the run's own ~/.netrc. Every browse image comes
// through the login round trip (the PNG preview as a .png), the login host's
// Basic never reaches the data host, and no cookie is written to disk.
TEST_F(StacArchive, TheBatchSignsInThroughTheLoginHostAndFetchesEveryImage) {
    sg::test::TempDir home;
    // The password holds a blank, and an unquoted .netrc value ends at the first one: "moon:2 x"
    // would be read as "moon:2".
    home.write(".netrc", "machine urs.localhost login " + kLoginUser + " password \"" + kLoginPassword + "\"\n");
    // Readable and writable by the owner alone, as is usual for a file holding a password.
    std::filesystem::permissions(home.path() / ".netrc", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
    sg::test::TempDir work;
    // Runs the batch program to its end and gives its exit code, or -1 after 120 seconds, which
    // the callers' checks for 0 catch as well.
    const auto run = [&](const std::vector<std::string>& args) {
        ChildOptions o;
        o.args = {ProgramPath("scenegrab-batch")};
        o.args.insert(o.args.end(), args.begin(), args.end());
        // Points the program at the .netrc written above and keeps the real home folder out of the
        // test. XDG_CONFIG_HOME is set too, since a value inherited from the environment would
        // otherwise still apply.
        o.env["HOME"] = home.path().string();
        o.env["XDG_CONFIG_HOME"] = (home.path() / "config").string();
        o.stdoutFile = (temp.path() / "out.txt").string();
        o.stderrFile = (temp.path() / "err.txt").string();
        return RunToEnd(o, std::chrono::seconds(120));
    };
    ASSERT_EQ(run({"--stac-search", Api(), "--collection", "demo-cmr", work.path().string()}), 0)
        << sg::test::TempDir::ReadFile(temp.path() / "err.txt");
    // This run is given the folder and no catalogue address, so it works from what the search run
    // left there.
    ASSERT_EQ(run({"--pace", "0", work.path().string()}), 0) << sg::test::TempDir::ReadFile(temp.path() / "err.txt");
    const std::string out = sg::test::TempDir::ReadFile(temp.path() / "out.txt");
    EXPECT_NE(out.find("failed 0, refused 0"), std::string::npos) << out;

    EXPECT_EQ(work.read("SC_AST_L1T.003_2164151.jpg").substr(0, 3), "\xFF\xD8\xFF");
    bool png = false;
    for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png") {
            // Remembered for the check after the loop, since the content check below would pass
            // unnoticed if no .png file had been written.
            png = true;
            EXPECT_EQ(work.read(name).substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
        }
        EXPECT_EQ(name.find("cookie"), std::string::npos) << name;
    }
    EXPECT_TRUE(png);
    // Searched recursively because the program's configuration folder lies below this home.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        EXPECT_EQ(entry.path().filename().string().find("cookie"), std::string::npos) << entry.path();
    }

    const auto log = gateway.LogLines();
    const std::string basic = "Basic " + demo::Base64Encode(kLoginUser + ":" + kLoginPassword);
    int signIns = 0, images = 0;
    for (const auto& line : log) {
        const std::string& host = FieldOf(line, kHost);
        // Adds one for each request at the login host that carries exactly the expected Basic
        // value.
        if (StartsWith(host, "urs.localhost:")) signIns += FieldOf(line, kAuthorization) == basic;
        if (StartsWith(host, "data.localhost:")) {
            // The log writes "-" where a request had no Authorization header.
            EXPECT_EQ(FieldOf(line, kAuthorization), "-") << FieldOf(line, kTarget);
            // Counts requests for protected files whatever their answer, the one redirected to the
            // login included, so the check below asks for a minimum and not an exact number.
            images += FieldOf(line, kTarget).rfind("/demo-protected/", 0) == 0;
        }
    }
    EXPECT_EQ(signIns, 1);  // one login for the run: the session cookie serves the rest
    EXPECT_GT(images, 1);
}

} // namespace
} // namespace sg::test::e2e
