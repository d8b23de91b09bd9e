/*
 * Answers a small STAC API over the demo scenes: image files, a landing page and a paged item
 * search. HandleStac tries the paths in that order and sends other paths to Fail. A search reads
 * only limit and token, where the token is the number of the page's first scene, so paging needs
 * no state on the server. Item builds each feature afresh from SceneAt, and its image links lead
 * back to the image branch here.
 */
#include "StacApi.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "SceneCatalog.h"
#include "SceneImage.h"

namespace demo {
namespace {

using json = nlohmann::ordered_json;

constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 1000;

// "15 Jan 2000, 10:22:33" as "2000-01-15T10:22:33Z".
std::string IsoTime(const std::string& acquired) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int day = 0, year = 0, h = 0, m = 0, s = 0;
    char month[4] = {0};
    // All six fields must be read, otherwise the result is empty; %3s fills three characters and
    // leaves the fourth for the terminator.
    if (std::sscanf(acquired.c_str(), "%d %3s %d, %d:%d:%d", &day, month, &year, &h, &m, &s) != 6) return {};
    int number = 0;
    for (int i = 0; i < 12; ++i) {
        if (std::string(month) == kMonths[i]) number = i + 1;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, number, day, h, m, s);
    return text;
}

json Item(int index, const std::string& origin) {
    const Scene scene = SceneAt(index);
    // Relies on the fixed positions in the id SceneAt makes: LE7008004199918250 gives path 8 and
    // row 4. stoi reads base 10, so leading zeros do no harm.
    const int path = std::stoi(scene.granule.substr(3, 3));
    const int row = std::stoi(scene.granule.substr(6, 3));
    json item;
    item["type"] = "Feature";
    item["stac_version"] = "1.0.0";
    // The item id has a prefix with an underscore; the image links below use the bare granule,
    // since IsGranuleId accepts letters and digits only.
    item["id"] = "LE07_" + scene.granule;
    item["collection"] = "landsat-7-demo";
    // 37 and 100 have no common factor, so 100 scenes in a row show each cloud cover from 0 to 99
    // once: scene 1 has 37, scene 3 has 11.
    item["properties"] = {{"datetime", IsoTime(scene.acquired)},
                          {"platform", "landsat-7"},
                          {"eo:cloud_cover", (index * 37) % 100},
                          {"landsat:wrs_path", path},
                          {"landsat:wrs_row", row}};
    item["assets"] = {
        {"thumbnail",
         {{"href", origin + "/stac/thumb/" + scene.granule + ".jpg"}, {"type", "image/jpeg"}, {"roles", {"thumbnail"}}}},
        {"reduced_resolution_browse",
         {{"href", origin + "/stac/browse/" + scene.granule + ".jpg"},
          {"type", "image/jpeg"},
          {"roles", {"overview"}}}}};
    return item;
}

int Clamped(int value, int low, int high) { return std::min(std::max(value, low), high); }

// Takes the text only when the number reaches its end: 12abc stops after two characters and gives
// the fallback, as do an empty text and one too large for int, for which stoi throws.
int NumberOr(const std::string& text, int fallback) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        return used == text.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

void Fail(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(json{{"code", "BadRequest"}, {"description", text}}.dump(), "application/json");
}

} // namespace

// The slash in the second test keeps out paths such as /stacker.
bool IsStacPath(const std::string& path) { return path == "/stac" || path.rfind("/stac/", 0) == 0; }

std::string StacItemJson(int index, const std::string& origin) { return Item(index, origin).dump(); }

void HandleStac(const httplib::Request& req, httplib::Response& res, int scenes, const std::string& origin) {
    const std::string& path = req.path;
    for (const char* prefix : {"/stac/browse/", "/stac/thumb/"}) {
        const std::string p = prefix;
        // The length test asks for at least one character between the prefix and .jpg. Both
        // prefixes lead to the same image.
        if (path.rfind(p, 0) == 0 && path.size() > p.size() + 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) {
            const std::string granule = path.substr(p.size(), path.size() - p.size() - 4);
            if (!IsGranuleId(granule)) return Fail(res, 404, "no such image");
            return res.set_content(*SceneJpeg(granule), "image/jpeg");
        }
    }
    if (path == "/stac" || path == "/stac/") {
        json landing{{"type", "Catalog"},
                     {"stac_version", "1.0.0"},
                     {"id", "scenegrab-demo"},
                     {"description", "The demo gateway's STAC API"},
                     {"conformsTo", {"https://api.stacspec.org/v1.0.0/item-search"}},
                     {"links", {{{"rel", "search"}, {"href", origin + "/stac/search"}, {"method", "POST"}}}}};
        return res.set_content(landing.dump(), "application/json");
    }
    if (path != "/stac/search") return Fail(res, 404, "no such page");

    // The page asked for: the body of a POST, or the parameters of a GET.
    int limit = kDefaultLimit;
    int token = 1;  // the first item of the page
    if (req.method == "POST") {
        // With exceptions turned off, bad JSON gives a discarded value to test for instead of a
        // throw.
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return Fail(res, 400, "the body is not a JSON object");
        // A limit or token of another JSON type is passed over and the default stays; a token text
        // that is no number becomes 0 and is refused below.
        if (body.contains("limit") && body["limit"].is_number_integer()) limit = body["limit"].get<int>();
        if (body.contains("token") && body["token"].is_string()) token = NumberOr(body["token"].get<std::string>(), 0);
    } else {
        if (req.has_param("limit")) limit = NumberOr(req.get_param_value("limit"), 0);
        if (req.has_param("token")) token = NumberOr(req.get_param_value("token"), 0);
    }
    if (limit < 1 || token < 1) return Fail(res, 400, "limit and token must be whole numbers of 1 or more");
    limit = Clamped(limit, 1, kMaxLimit);

    json features = json::array();
    // With 25 scenes, limit 10 and token 11 the page holds items 11 to 20 and the next token is
    // 21. A token of 30 gives last 25, so the loop adds nothing and there is no next link.
    const int last = std::min(scenes, token + limit - 1);
    for (int index = token; index <= last; ++index) features.push_back(Item(index, origin));
    json links = json::array();
    links.push_back({{"rel", "root"}, {"href", origin + "/stac"}});
    if (last < scenes) {
        const int next = last + 1;
        // The token goes out as text because the POST branch above reads only strings. The limit
        // is not repeated, as merging keeps the one in the client's own body.
        if (token == 1) {
            // From the first page on, a POST of the same search with the token merged in.
            links.push_back({{"rel", "next"},
                             {"href", origin + "/stac/search"},
                             {"method", "POST"},
                             {"body", {{"token", std::to_string(next)}}},
                             {"merge", true}});
        } else {
            // Later pages link by GET with a relative address, which resolves against
            // /stac/search; here the limit has to be in the query.
            links.push_back({{"rel", "next"},
                             {"href", "search?token=" + std::to_string(next) + "&limit=" + std::to_string(limit)},
                             {"method", "GET"}});
        }
    }
    json page{{"type", "FeatureCollection"},
              {"stac_version", "1.0.0"},
              {"numberMatched", scenes},
              {"numberReturned", features.size()},
              {"features", features},
              {"links", links}};
    res.set_content(page.dump(), "application/geo+json");
}

} // namespace demo
