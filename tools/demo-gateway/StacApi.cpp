/*
 * Answers the STAC paths from the scene catalogue without keeping state between requests.
 * HandleStac tries the image paths first, then the fixed pages, and treats what is left as a
 * search, whose limit, start index and cloud limit come from a POST body or GET parameters.
 * Matching scenes become items through Item, and the place to go on from travels in the next link,
 * so the client carries the paging state.
 */
#include "StacApi.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <nlohmann/json.hpp>

#include "SceneCatalog.h"
#include "SceneImage.h"

namespace demo {
namespace {

using json = nlohmann::ordered_json;

constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 1000;

// 37 and 100 share no factor, so any 100 successive indices take each value from 0 to 99 once:
// index 1 gives 37, index 3 gives 111 % 100 = 11.
int CloudCover(int index) { return (index * 37) % 100; }

json ConformanceClasses() {
    return {"https://api.stacspec.org/v1.0.0/core", "https://api.stacspec.org/v1.0.0/collections",
            "https://api.stacspec.org/v1.0.0/item-search", "https://api.stacspec.org/v1.0.0/item-search#query"};
}

// {"eo:cloud_cover": {"lte": N}} of a search's query; nullopt for none.
std::optional<double> CloudLimit(const json& query) {
    // Presence is checked before each lookup because operator[] on a const json needs an existing
    // key. A query of another shape, including one that failed to parse, counts as no limit, not
    // as an error.
    if (!query.is_object() || !query.contains("eo:cloud_cover")) return std::nullopt;
    const json& test = query["eo:cloud_cover"];
    if (!test.is_object() || !test.contains("lte") || !test["lte"].is_number()) return std::nullopt;
    return test["lte"].get<double>();
}

json Item(int index, const std::string& origin) {
    // The one-argument SceneAt dates the scene as in the longest listing, so an item depends on
    // its index alone and not on how many scenes the search covers.
    const Scene scene = SceneAt(index);
    // Relies on the layout SceneAt prints: "LE7", three digits of path, three of row. Index 1 has
    // LE7008004199918250, hence path 8 and row 4.
    const int path = std::stoi(scene.granule.substr(3, 3));
    const int row = std::stoi(scene.granule.substr(6, 3));
    json item;
    item["type"] = "Feature";
    item["stac_version"] = "1.0.0";
    item["id"] = "LE07_" + scene.granule;
    item["collection"] = "landsat-7-demo";
    item["geometry"] = WrsFootprint(path, row);
    item["properties"] = {{"datetime", AcquiredAsIso(scene.acquired)},
                          {"platform", "landsat-7"},
                          {"eo:cloud_cover", CloudCover(index)},
                          {"landsat:wrs_path", path},
                          {"landsat:wrs_row", row}};
    // Both addresses lead back to HandleStac, which cuts the granule out of them; a changed prefix
    // or ending must be changed there too.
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

// The whole text has to be a number: "12x" stops at the x and gives the fallback, as do an empty
// text and a value too large for int, for which stoi throws. HandleStac and Collections pass 0,
// which their range checks then turn into a 400.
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

// The demo's collections, two a page: the scenes' own and a few more.
void Collections(const httplib::Request& req, httplib::Response& res, int scenes, const std::string& origin) {
    // json::array is spelled out because a braced list holding one pair that starts with a string
    // would become an object, {start: end}, instead of a list of intervals. A nullptr end is
    // written as null, an interval still open.
    auto extent = [](const json& start, const json& end) {
        return json{{"temporal", {{"interval", json::array({json::array({start, end})})}}}};
    };
    const json all = json::array(
        {json{{"id", "landsat-7-demo"},
              {"title", "Landsat 7 ETM+ demo scenes (" + std::to_string(scenes) + ")"},
              {"extent", extent("1999-07-01T00:00:00Z", "2003-05-31T00:00:00Z")}},
         json{{"id", "landsat-c2-l2"},
              {"title", "Landsat Collection 2 Level-2"},
              {"extent", extent("1982-08-22T00:00:00Z", nullptr)}},
         json{{"id", "SC:AST_L1T.003"}, {"extent", extent("2000-03-04T00:00:00Z", nullptr)}}});
    // A missing page means the first, while one that is not a number becomes 0 and is refused
    // below.
    const int page = req.has_param("page") ? NumberOr(req.get_param_value("page"), 0) : 1;
    constexpr int kPerPage = 2;
    if (page < 1) return Fail(res, 400, "page must be a whole number of 1 or more");
    json collections = json::array();
    // Three collections at two a page: page 1 takes 0 and 1, page 2 only 2, and page 3 starts past
    // the end and gives an empty list.
    for (int i = (page - 1) * kPerPage; i < std::min<int>(page * kPerPage, static_cast<int>(all.size())); ++i) {
        json c = all[static_cast<std::size_t>(i)];
        c["type"] = "Collection";
        c["stac_version"] = "1.0.0";
        c["license"] = "proprietary";
        collections.push_back(c);
    }
    json links = json::array({json{{"rel", "self"}, {"href", origin + "/stac/collections?page=" + std::to_string(page)}}});
    // Page 1 covers 2 of 3 and gets a next link; page 2 reaches 4 and gets none, which ends the
    // client's walk.
    if (page * kPerPage < static_cast<int>(all.size())) {
        links.push_back({{"rel", "next"}, {"href", origin + "/stac/collections?page=" + std::to_string(page + 1)}});
    }
    res.set_content(json{{"collections", collections}, {"links", links}}.dump(), "application/json");
}

} // namespace

std::string AcquiredAsIso(const std::string& acquired) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int day = 0, year = 0, h = 0, m = 0, s = 0;
    char month[4] = {0};
    // All six fields must be read. %3s leaves room in `month` for the closing zero, and %d reads
    // "08" as decimal 8. "1 Jul 1999, 08:13:36" comes out as 1999-07-01T08:13:36Z.
    if (std::sscanf(acquired.c_str(), "%d %3s %d, %d:%d:%d", &day, month, &year, &h, &m, &s) != 6) return {};
    int number = 0;
    for (int i = 0; i < 12; ++i) {
        if (std::string(month) == kMonths[i]) number = i + 1;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, number, day, h, m, s);
    return text;
}

// A Landsat WRS-2 scene quad: about 185 km wide and 180 km long, turned by
// the orbit's tilt (some 8 to 12 degrees from north, to the west on a
// descending pass), around the scene centre of the path and row.
nlohmann::ordered_json WrsFootprint(int path, int row) {
    using json = nlohmann::ordered_json;
    constexpr double kPi = 3.14159265358979323846;
    const double lat = 90.0 - (row - 0.5) * (180.0 / 248.0) * 1.0;  // rows run north to south
    // Rows 1 to 14 and 235 to 248 would lie beyond 80 degrees. Holding them there keeps the cosine
    // below away from zero, where the quad's width in degrees would grow without bound.
    const double centreLat = std::max(-80.0, std::min(80.0, lat));
    // Paths count westward, so a higher path gives a lower longitude: path 1 lies at about 178.45,
    // path 233 at -180. The four added turns keep the argument of fmod positive for paths somewhat
    // above 233, as fmod keeps the sign of its argument.
    const double centreLon = -180.0 + std::fmod((233 - path) * (360.0 / 233.0) + 360.0 * 4, 360.0);
    // The remainder spreads the tilt over 8 to 12 degrees; path 8 with row 4 gives 12 % 5 = 2,
    // hence 10 degrees.
    const double tilt = (8.0 + (path + row) % 5) * kPi / 180.0;
    const double halfWidth = 92.5, halfLength = 90.0;  // km
    const double kmPerDegLat = 111.0;
    // A degree of longitude shrinks towards the poles: at 80 degrees it is about 19.3 km, so half
    // a scene's width spans some 4.8 degrees.
    const double kmPerDegLon = 111.0 * std::cos(centreLat * kPi / 180.0);
    json ring = json::array();
    // The first corner comes again at the end because a GeoJSON ring has to be closed.
    const double corners[5][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& c : corners) {
        const double x = c[0] * halfWidth, y = c[1] * halfLength;
        // Turns the corner anticlockwise, which moves the north end west and the south end east.
        const double east = x * std::cos(tilt) - y * std::sin(tilt);
        const double north = x * std::sin(tilt) + y * std::cos(tilt);
        // Five decimals are about a metre on the ground and keep the numbers short.
        const double lon = std::round((centreLon + east / kmPerDegLon) * 1e5) / 1e5;
        const double latitude = std::round((centreLat + north / kmPerDegLat) * 1e5) / 1e5;
        ring.push_back({lon, latitude});
    }
    return json{{"type", "Polygon"}, {"coordinates", json::array({ring})}};
}

std::string PercentEncoded(const std::string& text) {
    std::string out;
    // As unsigned char a byte above 127 is a valid argument for isalnum and prints as two hex
    // digits; a negative char would print as eight and be cut off by the buffer.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The slash in the second test keeps out paths that merely begin alike, such as /stacks.
bool IsStacPath(const std::string& path) { return path == "/stac" || path.rfind("/stac/", 0) == 0; }

std::string StacItemJson(int index, const std::string& origin) { return Item(index, origin).dump(); }

void HandleStac(const httplib::Request& req, httplib::Response& res, int scenes, const std::string& origin) {
    const std::string& path = req.path;
    for (const char* prefix : {"/stac/browse/", "/stac/thumb/"}) {
        const std::string p = prefix;
        // The size test asks for at least one character between prefix and ending, and also keeps
        // path.size() - 4 from wrapping round in the comparison.
        if (path.rfind(p, 0) == 0 && path.size() > p.size() + 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) {
            const std::string granule = path.substr(p.size(), path.size() - p.size() - 4);
            // Any id of the right form gets a picture, whether or not a search lists it, since
            // SceneJpeg draws from the text alone.
            if (!IsGranuleId(granule)) return Fail(res, 404, "no such image");
            return res.set_content(*SceneJpeg(granule), "image/jpeg");
        }
    }
    if (path == "/stac" || path == "/stac/") {
        json landing{{"type", "Catalog"},
                     {"stac_version", "1.0.0"},
                     {"id", "scenegrab-demo"},
                     {"description", "The demo gateway's STAC API"},
                     {"conformsTo", ConformanceClasses()},
                     {"links",
                      {{{"rel", "self"}, {"href", origin + "/stac"}},
                       {{"rel", "conformance"}, {"href", origin + "/stac/conformance"}},
                       {{"rel", "data"}, {"href", origin + "/stac/collections"}},
                       {{"rel", "search"}, {"href", origin + "/stac/search"}, {"method", "GET"}},
                       {{"rel", "search"}, {"href", origin + "/stac/search"}, {"method", "POST"}}}}};
        return res.set_content(landing.dump(), "application/json");
    }
    if (path == "/stac/conformance") {
        return res.set_content(json{{"conformsTo", ConformanceClasses()}}.dump(), "application/json");
    }
    if (path == "/stac/collections") return Collections(req, res, scenes, origin);
    if (path != "/stac/search") return Fail(res, 404, "no such page");

    // The page asked for: the body of a POST, or the parameters of a GET.
    int limit = kDefaultLimit;
    int token = 1;  // the first item of the page
    json query = json::object();
    if (req.method == "POST") {
        // With the last argument false a bad body gives a discarded value instead of an exception.
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return Fail(res, 400, "the body is not a JSON object");
        if (body.contains("query")) query = body["query"];
        // A limit of another JSON type is passed over and the default stays, unlike in a GET,
        // where a limit that is no number becomes 0 and is refused. The token is expected as a
        // string, the form the next link gives it.
        if (body.contains("limit") && body["limit"].is_number_integer()) limit = body["limit"].get<int>();
        if (body.contains("token") && body["token"].is_string()) token = NumberOr(body["token"].get<std::string>(), 0);
    } else {
        if (req.has_param("limit")) limit = NumberOr(req.get_param_value("limit"), 0);
        if (req.has_param("token")) token = NumberOr(req.get_param_value("token"), 0);
        if (req.has_param("query")) query = json::parse(req.get_param_value("query"), nullptr, false);
    }
    const std::optional<double> maxCloud = CloudLimit(query);
    // Checked before the clamp, which would otherwise raise a limit of 0 to 1 unnoticed. After it
    // the clamp only cuts large values: 5000 becomes 1000.
    if (limit < 1 || token < 1) return Fail(res, 400, "limit and token must be whole numbers of 1 or more");
    limit = Clamped(limit, 1, kMaxLimit);

    json features = json::array();
    // The scenes that pass the query, paged by their index: a page ends after
    // `limit` of them, the next page begins at the next index.
    int last = token - 1;
    // `last` is the last index looked at, whether it passed or not. With lte 40 and limit 3,
    // indices 1, 3 and 6 pass (37, 11, 22), the loop stops at 6 and the next page begins at 7. A
    // token past the last scene gives an empty page without a next link.
    while (last < scenes && static_cast<int>(features.size()) < limit) {
        ++last;
        if (maxCloud && CloudCover(last) > *maxCloud) continue;
        features.push_back(Item(last, origin));
    }
    json links = json::array();
    links.push_back({{"rel", "root"}, {"href", origin + "/stac"}});
    // Tests for scenes not yet looked at, not for further matches, so with a cloud limit the page
    // that follows may be empty.
    if (last < scenes) {
        const int next = last + 1;
        if (token == 1) {
            // From the first page on, a POST of the same search with the token merged in.
            links.push_back({{"rel", "next"},
                             {"href", origin + "/stac/search"},
                             {"method", "POST"},
                             {"body", {{"token", std::to_string(next)}}},
                             {"merge", true}});
        } else {
            // A GET has no body to merge into, so the link itself carries limit and query. The
            // address is relative and resolves against /stac/search; the query goes as encoded
            // JSON, which the GET branch above parses again.
            links.push_back({{"rel", "next"},
                             {"href", "search?token=" + std::to_string(next) + "&limit=" + std::to_string(limit) +
                                          (maxCloud ? "&query=" + PercentEncoded(query.dump()) : std::string())},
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
