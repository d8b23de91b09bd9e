/*
 * Answers requests to a small STAC API in the manner of CMR-STAC, and serves the browse images its
 * items link to. HandleCmrStac picks an answer by path; searches run through ReadSearch, which
 * checks the parameters, and Search, which cuts out one page and builds the links to its
 * neighbours. Item writes a scene as JSON in a shape chosen by its index alone, so an item reads
 * the same in a search and at its own address. ServeArchiveFile relies on that same choice, so a
 * change to ShapeOf or to the asset names in Item must be matched there.
 */
#include "CmrStacApi.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "SceneCatalog.h"
#include "SceneImage.h"
#include "ScenePng.h"
#include "StacApi.h"

namespace demo {
namespace {

using json = nlohmann::ordered_json;

// Used when a request names no limit; a limit that is named but malformed is refused instead.
constexpr int kDefaultLimit = 10;
// A larger limit is lowered to this without an error.
constexpr int kMaxLimit = 1000;
// ConceptId and CmrItemId add the index to this and IndexOfConcept subtracts it again, so the
// three have to go on sharing it.
constexpr int kFirstGranuleNumber = 2164150;  // item 1 is granule 2164151
constexpr int kSceneSeconds = 24;             // a WRS-2 scene's time over the ground

// The ways an item can be written. Single has plain asset keys and a full UTC time, Offset is the
// same but with its datetime at -05:00, Pair numbers its asset keys and gives a date only, Dated
// is a STAC 0.7.0 item with a date only, and Preview has a PNG preview and WRS properties in place
// of a thumbnail.
enum class Shape { Single, Pair, Dated, Offset, Preview };

// Items 1 to 5 show one shape each; from 6 on, even indexes are Pair and odd ones Single, so 6 is
// Pair and 7 is Single. Dated, Offset and Preview therefore occur once, and a catalogue of fewer
// than five scenes lacks some shapes.
Shape ShapeOf(int index) {
    switch (index) {
    case 1: return Shape::Single;
    case 2: return Shape::Pair;
    case 3: return Shape::Dated;
    case 4: return Shape::Offset;
    case 5: return Shape::Preview;
    default: return index % 2 ? Shape::Single : Shape::Pair;
    }
}

// A path without an origin: HandleCmrStac compares request paths with it, and links put the origin
// in front.
std::string Provider() { return std::string(kCmrStacRoot) + "/" + kCmrProvider; }

// The granule's CMR conceptId id, which also names its folder on the data host.
std::string ConceptId(int index) {
    return "G" + std::to_string(kFirstGranuleNumber + index) + "-" + kCmrProvider;
}

// The index of a conceptId id of `scenes` granules; nullopt for any other text.
std::optional<int> IndexOfConcept(const std::string& conceptId, int scenes) {
    // The dash belongs to the tail, so what remains between the G and the tail must be digits
    // alone.
    const std::string tail = std::string("-") + kCmrProvider;
    // The length comes first: G, at least one digit and the tail. It keeps the compare below from
    // starting before the beginning of a short text.
    if (conceptId.size() < 2 + tail.size() || conceptId[0] != 'G' ||
        conceptId.compare(conceptId.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    const std::string digits = conceptId.substr(1, conceptId.size() - 1 - tail.size());
    // Nine digits at most always fit, so std::stoll below cannot throw on text taken from a
    // request.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // A number at or below the base gives zero or less and fails the range check: 2164150 gives 0,
    // 2164151 gives 1.
    const long long index = std::stoll(digits) - kFirstGranuleNumber;
    if (index < 1 || index > scenes) return std::nullopt;
    return static_cast<int>(index);
}

// Path and row as numbers, without the leading zeros they have in the granule name; ThreeDigits
// puts those back.
struct Wrs {
    int path = 0;
    int row = 0;
};

// Reads characters 3 to 5 as the path and 6 to 8 as the row: a granule beginning LE7033037 gives
// path 33, row 37. The name must have digits there, or std::stoi throws.
Wrs WrsOf(const Scene& scene) {
    return {std::stoi(scene.granule.substr(3, 3)), std::stoi(scene.granule.substr(6, 3))};
}

// The scene's acquisition time in seconds since 1970 (UTC).
std::time_t AcquiredSeconds(const Scene& scene) {
    std::tm t{};
    const std::string iso = AcquiredAsIso(scene.acquired);
    // Anything after the seconds is ignored, and a field that cannot be read stays at the zero set
    // above.
    std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                &t.tm_sec);
    // std::tm counts years from 1900 and months from 0, so 2003-05 becomes 103 and 4.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm takes the fields as UTC; mktime would shift the time by the zone of the machine the
    // server runs on.
    return timegm(&t);
}

// Writes the time in UTC. The fractions of a second in the callers' formats are literal zeros, as
// time_t holds whole seconds. The result must fit 64 characters with its end mark, since strftime
// leaves the buffer undefined otherwise.
std::string Formatted(std::time_t seconds, const char* format) {
    std::tm t{};
    gmtime_r(&seconds, &t);
    char text[64];
    std::strftime(text, sizeof text, format, &t);
    return text;
}

// "2003-05-30T17:00-05:00": the time five hours west of UTC, to the minute.
std::string AtOffset(std::time_t seconds) { return Formatted(seconds - 5 * 3600, "%Y-%m-%dT%H:%M-05:00"); }

json BoxOf(const json& polygon) {
    // Starts inside out, so the first point replaces all four bounds.
    double west = 180, south = 90, east = -180, north = -90;
    for (const json& point : polygon["coordinates"][0]) {
        west = std::min(west, point[0].get<double>());
        east = std::max(east, point[0].get<double>());
        south = std::min(south, point[1].get<double>());
        north = std::max(north, point[1].get<double>());
    }
    // The order GeoJSON requires of a bbox: west, south, east, north.
    return json::array({west, south, east, north});
}

// A made-up percentage from 0 to 99 that depends on the index alone: item 1 gets 36, item 2 gets
// 65, item 4 gets 123 % 100 = 23. As 29 and 100 share no factor, a hundred items in a row all
// differ.
int CloudCover(int index) { return (index * 29 + 7) % 100; }

// Pads with zeros to three digits, 33 to "033"; a longer number is kept whole.
std::string ThreeDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
}

// An asset as CMR-STAC builds it from a related URL: a title, roles, no type.
json RelatedUrl(const std::string& href, const std::string& title, const char* role) {
    return json{{"href", href}, {"title", title}, {"roles", json::array({role})}};
}

// Builds the STAC item of a scene, counted from 1. `origin` goes before the API's own links and
// `dataOrigin` before the files, as the two may be different hosts. The index is not checked here;
// the request handlers keep it within 1 and the number of scenes.
json Item(int index, const std::string& origin, const std::string& dataOrigin) {
    const Scene scene = SceneAt(index);
    const Wrs wrs = WrsOf(scene);
    const Shape shape = ShapeOf(index);
    const std::time_t acquired = AcquiredSeconds(scene);
    const std::string conceptId = ConceptId(index);
    // Holds the file's stem as well as its folder: the conceptId appears twice, and the asset
    // addresses below just append "_B01.tif" or ".jpg".
    const std::string folder = dataOrigin + kArchiveFilePrefix + conceptId + "/" + conceptId;
    const std::string id = CmrItemId(index);
    const std::string collectionUrl = origin + Provider() + "/collections/" + kCmrCollection;

    json item;
    item["type"] = "Feature";
    // The version goes with the rest of the shape: the Dated item also names its extension by the
    // short word "eo" and leaves the roles out of its assets.
    item["stac_version"] = shape == Shape::Dated ? "0.7.0" : "1.0.0";
    if (shape == Shape::Dated) item["stac_extensions"] = json::array({"eo"});
    item["id"] = id;
    item["collection"] = kCmrCollection;
    item["geometry"] = WrsFootprint(wrs.path, wrs.row);
    // Computed from the geometry just stored, so it has to come after it.
    item["bbox"] = BoxOf(item["geometry"]);

    json properties;
    switch (shape) {
    case Shape::Single:
    case Shape::Offset:
        // For Offset this is the same moment as start_datetime with its seconds dropped. The
        // calendar day can differ: 02:00 UTC on the 31st is written as 21:00 on the 30th.
        properties["datetime"] = shape == Shape::Offset ? AtOffset(acquired)
                                                        : Formatted(acquired, "%Y-%m-%dT%H:%M:%S.000Z");
        properties["start_datetime"] = Formatted(acquired, "%Y-%m-%dT%H:%M:%S.000Z");
        properties["end_datetime"] = Formatted(acquired + kSceneSeconds, "%Y-%m-%dT%H:%M:%S.000Z");
        properties["platform"] = "Landsat-7";
        properties["instruments"] = json::array({"ETM+"});
        break;
    case Shape::Pair:
    case Shape::Dated:
        // The day alone, with no time and no zone; a reader cannot get the hour of the scene from
        // this item.
        properties["datetime"] = Formatted(acquired, "%Y-%m-%d");
        properties["eo:platform"] = "LANDSAT_7";
        properties["eo:instrument"] = "ETM";
        break;
    case Shape::Preview:
        properties["datetime"] = Formatted(acquired, "%Y-%m-%dT%H:%M:%S.000000Z");
        properties["platform"] = "landsat-7";
        properties["instruments"] = json::array({"etm+"});
        properties["landsat:wrs_path"] = ThreeDigits(wrs.path);  // as Planetary Computer writes them
        properties["landsat:wrs_row"] = ThreeDigits(wrs.row);
        break;
    }
    properties["eo:cloud_cover"] = CloudCover(index);
    item["properties"] = properties;

    json assets = json::object();
    switch (shape) {
    case Shape::Single:
    case Shape::Offset:
        // Of the files named here, ServeArchiveFile has the .jpg; it answers the .tif address with
        // 404.
        assets["download"] = RelatedUrl(folder + "_B01.tif", "Download " + conceptId + "_B01.tif", "data");
        assets["s3_" + conceptId + "_B01.tif"] = RelatedUrl("s3://demo-protected/" + conceptId + "/" + conceptId + "_B01.tif",
                                                          "This link provides direct download access via S3", "data");
        assets["thumbnail"] = RelatedUrl(folder + ".jpg", "Download " + conceptId + ".jpg", "thumbnail");
        break;
    case Shape::Pair:
        assets["download_0"] = RelatedUrl(folder + "_B01.tif", "Download " + conceptId + "_B01.tif", "data");
        assets["download_1"] = RelatedUrl(folder + "_B02.tif", "Download " + conceptId + "_B02.tif", "data");
        assets["thumbnail_0"] = RelatedUrl(folder + ".jpg", "Download " + conceptId + ".jpg", "thumbnail");
        // The second image exists for Pair alone, and ServeArchiveFile accepts "_2.jpg" for that
        // shape only.
        assets["thumbnail_1"] = RelatedUrl(folder + "_2.jpg", "Download " + conceptId + "_2.jpg", "thumbnail");
        break;
    case Shape::Dated:
        assets["thumbnail"] = {{"href", folder + ".jpg"}, {"title", "Thumbnail image"}};
        assets["B1.TIF"] = {{"href", folder + "_B01.tif"}, {"title", "Band 1"}, {"type", "image/vnd.stac.geotiff"}};
        break;
    case Shape::Preview:
        assets["red"] = {{"href", folder + "_B03.tif"},
                         {"type", "image/tiff; application=geotiff; profile=cloud-optimized"},
                         {"roles", json::array({"data"})}};
        assets["tilejson"] = {{"href", origin + Provider() + "/tilejson.json?item=" + PercentEncoded(id)},
                              {"type", "application/json"},
                              {"roles", json::array({"tiles"})}};
        // The one browse image of this shape: there is no thumbnail asset, and the role is
        // "overview".
        assets["rendered_preview"] = {{"title", "Rendered preview"},
                                      {"rel", "preview"},
                                      {"href", folder + ".png"},
                                      {"roles", json::array({"overview"})},
                                      {"type", "image/png"}};
        break;
    }
    // Preview goes without the metadata asset, though its "via" link below still leads to the same
    // document.
    if (shape != Shape::Preview) {
        assets["metadata"] = {{"href", origin + kCmrStacRoot + "/concepts/" + conceptId + ".json"},
                              {"type", "application/json"}};
    }
    item["assets"] = assets;
    // The id is percent-encoded because most ids contain colons. HandleCmrStac compares with the
    // plain id, as httplib decodes the request path.
    item["links"] = json::array(
        {json{{"rel", "self"}, {"href", collectionUrl + "/items/" + PercentEncoded(id)}},
         json{{"rel", "parent"}, {"href", collectionUrl}},
         json{{"rel", "collection"}, {"href", collectionUrl}},
         json{{"rel", "root"}, {"href", origin + kCmrStacRoot}},
         json{{"rel", "via"}, {"href", origin + kCmrStacRoot + "/concepts/" + conceptId + ".json"}}});
    return item;
}

// Sends an error as a JSON object; a status other than 404 is given the code BadRequest, so a new
// kind of error needs its own word here.
void Fail(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(json{{"code", status == 404 ? "NotFound" : "BadRequest"}, {"description", text}}.dump(),
                    "application/json");
}

// Leaves the status alone, which httplib then sends as 200.
void Answer(httplib::Response& res, const json& body, const char* type = "application/json") {
    res.set_content(body.dump(), type);
}

// Takes the text only when std::stoi used it up: "10x" stops after two of three characters and
// gives the fallback. Empty text and numbers beyond int make std::stoi throw and end at the
// fallback too.
int NumberOr(const std::string& text, int fallback) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        return used == text.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

// Shared by the provider's landing page and its /conformance page, so that the two cannot
// disagree.
json ConformanceClasses() {
    return {"https://api.stacspec.org/v1.0.0/core", "https://api.stacspec.org/v1.0.0/item-search",
            "https://api.stacspec.org/v1.0.0/ogcapi-features", "https://api.stacspec.org/v1.0.0/collections",
            "http://www.opengis.net/spec/ogcapi-features-1/1.0/conf/core",
            "http://www.opengis.net/spec/ogcapi-features-1/1.0/conf/geojson"};
}

// The null in the interval leaves the time range open at its end. The json::array calls matter:
// nlohmann/json reads a brace list made up of pairs that start with a string as an object, so the
// interval would otherwise become an object with the date as its key.
json Collection(int scenes, const std::string& origin) {
    const std::string url = origin + Provider() + "/collections/" + kCmrCollection;
    return json{{"type", "Collection"},
                {"stac_version", "1.0.0"},
                {"id", kCmrCollection},
                {"title", "Demo granules in CMR-STAC shapes (" + std::to_string(scenes) + ")"},
                {"description", "The demo scenes as NASA's CMR-STAC and other archives write them; the browse "
                                "images on the data host ask for a login when it is switched on."},
                {"license", "not-provided"},
                {"extent",
                 {{"spatial", {{"bbox", json::array({json::array({-180, -90, 180, 90})})}}},
                  {"temporal", {{"interval", json::array({json::array({"1999-07-01T00:00:00.000Z", nullptr})})}}}}},
                {"links",
                 json::array({json{{"rel", "self"}, {"href", url}},
                              json{{"rel", "items"}, {"href", url + "/items"}},
                              json{{"rel", "parent"}, {"href", origin + Provider()}},
                              json{{"rel", "root"}, {"href", origin + kCmrStacRoot}}})}};
}

// The defaults stand for whatever the request leaves out.
struct SearchAsked {
    int limit = kDefaultLimit;
    int page = 1;
    bool ours = true;  // the collections asked for include ours (or none are named)
    json body;         // a POST's body, to be sent again with the next page
};

// The search parameters of a POST body or of a GET's query; nullopt with the
// answer set when they are wrong.
std::optional<SearchAsked> ReadSearch(const httplib::Request& req, httplib::Response& res) {
    SearchAsked asked;
    if (req.method == "POST") {
        // With exceptions off, a bad body comes back as a discarded value; an empty body is one of
        // these and gets the 400 as well.
        asked.body = json::parse(req.body, nullptr, false);
        if (asked.body.is_discarded() || !asked.body.is_object()) {
            Fail(res, 400, "the body is not a JSON object");
            return std::nullopt;
        }
        const json& b = asked.body;
        // A value such as 10.5 or "10" becomes 0, which the common check below refuses. The
        // contains call has to come first, as reading a missing key of a const object is
        // undefined.
        if (b.contains("limit")) asked.limit = b["limit"].is_number_integer() ? b["limit"].get<int>() : 0;
        if (b.contains("page")) asked.page = b["page"].is_number_integer() ? b["page"].get<int>() : 0;
        if (b.contains("collections")) {
            if (!b["collections"].is_array()) {
                Fail(res, 400, "collections is not an array");
                return std::nullopt;
            }
            // Compares whole names. An empty array matches nothing, unlike a body without
            // collections, which matches everything.
            asked.ours = std::find(b["collections"].begin(), b["collections"].end(), json(kCmrCollection)) !=
                         b["collections"].end();
        }
    } else {
        if (req.has_param("limit")) asked.limit = NumberOr(req.get_param_value("limit"), 0);
        if (req.has_param("page")) asked.page = NumberOr(req.get_param_value("page"), 0);
        if (req.has_param("collections")) {
            // Commas around both the list and the name make only a whole entry match, at either
            // end of the list too.
            const std::string list = "," + req.get_param_value("collections") + ",";
            asked.ours = list.find(std::string(",") + kCmrCollection + ",") != std::string::npos;
        }
    }
    // Catches real values below 1 and the zeros that stand for unreadable ones, from both kinds of
    // request.
    if (asked.limit < 1 || asked.page < 1) {
        Fail(res, 400, "limit and page must be whole numbers of 1 or more");
        return std::nullopt;
    }
    // Lowered, not refused: 5000 becomes 1000. A next link may still carry the 5000, which is
    // lowered again, so the pages keep lining up.
    asked.limit = std::min(asked.limit, kMaxLimit);
    return asked;
}

// The GET address of page `page` of the search `req` asked for at `url`.
std::string PageAddress(const httplib::Request& req, const std::string& url, int page) {
    std::string query;
    for (const auto& [key, value] : req.params) {
        // The old page number is left out so that the address carries just the new one:
        // limit=10&page=2 becomes ?limit=10&page=3 for the page after it. The other parameters are
        // encoded anew, as httplib hands them over decoded.
        if (key == "page") continue;
        query += (query.empty() ? "?" : "&") + PercentEncoded(key) + "=" + PercentEncoded(value);
    }
    return url + query + (query.empty() ? "?" : "&") + "page=" + std::to_string(page);
}

// Answers one page of items in index order. Limit, page and collections are what it acts on; other
// parameters are merely carried along in the page links.
void Search(const httplib::Request& req, httplib::Response& res, int scenes, const std::string& origin,
            const std::string& dataOrigin, const std::string& url) {
    const std::optional<SearchAsked> asked = ReadSearch(req, res);
    if (!asked) return;
    // A search of other collections is no error; it finds nothing and gets an empty page.
    const int matched = asked->ours ? scenes : 0;
    // Items count from 1, so page 2 at a limit of 10 starts at 11.
    const int first = (asked->page - 1) * asked->limit + 1;
    json features = json::array();
    // Stops at the last match or when the page is full; a page past the end stays empty.
    for (int i = first; i <= matched && i < first + asked->limit; ++i) features.push_back(Item(i, origin, dataOrigin));

    json links = json::array({json{{"rel", "self"}, {"href", url}}, json{{"rel", "root"}, {"href", origin + kCmrStacRoot}}});
    // A GET search goes on by address alone, while a POST search needs its body sent again, so
    // that link carries a copy of the body with the page number replaced or added.
    auto pageLink = [&](const char* rel, int page) {
        if (req.method == "POST") {
            json body = asked->body;
            body["page"] = page;
            return json{{"rel", rel}, {"method", "POST"}, {"href", url}, {"body", body}};
        }
        return json{{"rel", rel}, {"method", "GET"}, {"href", PageAddress(req, url, page)}};
    };
    if (asked->page > 1) links.push_back(pageLink("prev", asked->page - 1));
    // There is a next page when its first item exists. With 25 matches and a limit of 10, page 2
    // tests 21 and gets the link, page 3 tests 31 and does not; with 20 matches page 2 is the
    // last.
    if (first + asked->limit <= matched) links.push_back(pageLink("next", asked->page + 1));
    // The counts appear twice, as numberMatched and numberReturned and again under "context", for
    // readers of either form.
    const json page{{"type", "FeatureCollection"},
                    {"stac_version", "1.0.0"},
                    {"numberMatched", matched},
                    {"numberReturned", features.size()},
                    {"features", features},
                    {"links", links},
                    {"context", {{"returned", features.size()}, {"limit", asked->limit}, {"matched", matched}}}};
    Answer(res, page, "application/geo+json");
}

// A granule's metadata, in the manner of CMR's UMM-G JSON.
void ConceptMetadata(const std::string& conceptId, httplib::Response& res, int scenes) {
    const std::optional<int> index = IndexOfConcept(conceptId, scenes);
    if (!index) return Fail(res, 404, "no such granule");
    const Scene scene = SceneAt(*index);
    Answer(res, json{{"GranuleUR", CmrItemId(*index)},
                     {"CollectionReference", {{"ShortName", "AST_L1T"}, {"Version", "003"}}},
                     {"TemporalExtent", {{"SingleDateTime", AcquiredAsIso(scene.acquired)}}},
                     {"ConceptId", conceptId}});
}

} // namespace

// The Preview item is named after its path, row and day, as in LE07_L2SP_033037_20000115_02_T1;
// the others carry the granule number, item 1 being SC:AST_L1T.003:2164151.
std::string CmrItemId(int index) {
    if (ShapeOf(index) == Shape::Preview) {
        const Scene scene = SceneAt(index);
        return "LE07_L2SP_" + scene.granule.substr(3, 6) + "_" + Formatted(AcquiredSeconds(scene), "%Y%m%d") +
               "_02_T1";
    }
    return "SC:AST_L1T.003:" + std::to_string(kFirstGranuleNumber + index);
}

// Gives the same JSON that the item's own address answers with, without a request.
std::string CmrItemJson(int index, const std::string& origin, const std::string& dataOrigin) {
    return Item(index, origin, dataOrigin).dump();
}

bool IsCmrStacPath(const std::string& path) {
    const std::string root = kCmrStacRoot;
    // The slash keeps out paths that merely begin with the same letters as the root.
    return path == root || path.rfind(root + "/", 0) == 0;
}

// Tries the paths in turn and answers the first that fits; what fits none gets a 404 at the end.
void HandleCmrStac(const httplib::Request& req, httplib::Response& res, int scenes, const std::string& origin,
                   const std::string& dataOrigin) {
    std::string path = req.path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string root = kCmrStacRoot;
    const std::string api = Provider();
    const std::string collection = api + "/collections/" + kCmrCollection;

    if (path == root) {
        return Answer(res, json{{"type", "Catalog"},
                                {"stac_version", "1.0.0"},
                                {"id", "stac"},
                                {"title", "Demo CMR-STAC"},
                                {"description", "The providers of the demo's CMR-STAC, each a STAC API of its own"},
                                {"links",
                                 json::array({json{{"rel", "self"}, {"href", origin + root}},
                                              json{{"rel", "root"}, {"href", origin + root}},
                                              json{{"rel", "child"},
                                                   {"title", kCmrProvider},
                                                   {"type", "application/json"},
                                                   {"href", origin + api}}})}});
    }
    const std::string conceptPrefix = root + "/concepts/";
    // Needs at least one character between the prefix and ".json"; a bare ".json" falls through to
    // the 404.
    if (path.rfind(conceptPrefix, 0) == 0 && path.size() > conceptPrefix.size() + 5 &&
        path.compare(path.size() - 5, 5, ".json") == 0) {
        return ConceptMetadata(path.substr(conceptPrefix.size(), path.size() - conceptPrefix.size() - 5), res, scenes);
    }
    if (path == api) {
        return Answer(res, json{{"type", "Catalog"},
                                {"stac_version", "1.0.0"},
                                {"id", kCmrProvider},
                                {"title", std::string(kCmrProvider) + " STAC Catalog"},
                                {"description", "Root catalog for " + std::string(kCmrProvider)},
                                {"conformsTo", ConformanceClasses()},
                                {"links",
                                 json::array({json{{"rel", "self"}, {"href", origin + api}},
                                              json{{"rel", "root"}, {"href", origin + root}},
                                              json{{"rel", "conformance"}, {"href", origin + api + "/conformance"}},
                                              json{{"rel", "data"}, {"href", origin + api + "/collections"}},
                                              json{{"rel", "search"},
                                                   {"type", "application/geo+json"},
                                                   {"method", "GET"},
                                                   {"href", origin + api + "/search"}},
                                              json{{"rel", "search"},
                                                   {"type", "application/geo+json"},
                                                   {"method", "POST"},
                                                   {"href", origin + api + "/search"}},
                                              json{{"rel", "child"}, {"href", origin + collection}}})}});
    }
    if (path == api + "/conformance") return Answer(res, json{{"conformsTo", ConformanceClasses()}});
    if (path == api + "/collections") {
        return Answer(res, json{{"collections", json::array({Collection(scenes, origin)})},
                                {"links", json::array({json{{"rel", "self"}, {"href", origin + path}},
                                                       json{{"rel", "root"}, {"href", origin + root}}})}});
    }
    if (path == collection) return Answer(res, Collection(scenes, origin));
    if (path == api + "/search") return Search(req, res, scenes, origin, dataOrigin, origin + api + "/search");
    if (path == collection + "/items") {
        // The /search page takes GET and POST, this one GET alone, so its page links are plain
        // addresses.
        if (req.method != "GET") return Fail(res, 400, "the items of a collection are asked for with GET");
        return Search(req, res, scenes, origin, dataOrigin, origin + collection + "/items");
    }
    // The id cannot be empty here: trailing slashes are gone, so ".../items/" was already answered
    // as the list.
    const std::string itemPrefix = collection + "/items/";
    if (path.rfind(itemPrefix, 0) == 0) {
        const std::string id = path.substr(itemPrefix.size());
        // Compares with each id in turn instead of taking the text apart, as the Preview id has no
        // granule number in it. The item is built for the match alone.
        for (int i = 1; i <= scenes; ++i) {
            if (CmrItemId(i) == id) return Answer(res, Item(i, origin, dataOrigin), "application/geo+json");
        }
        return Fail(res, 404, "no such item: " + id);
    }
    Fail(res, 404, "no such page");
}

// Serves addresses of the form prefix, conceptId, slash, file name, where the file name has to
// begin with the same conceptId. Errors are plain text here, not the JSON of the API.
void ServeArchiveFile(const httplib::Request& req, httplib::Response& res, int scenes) {
    const std::string prefix = kArchiveFilePrefix;
    const std::string& path = req.path;
    auto notFound = [&res](const std::string& text) {
        res.status = 404;
        res.set_content(text + "\n", "text/plain");
    };
    if (path.rfind(prefix, 0) != 0) return notFound("no such file");
    const std::string rest = path.substr(prefix.size());
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return notFound("no such file");
    const std::string conceptId = rest.substr(0, slash);
    // Further slashes stay in the file name, which then equals none of the names below.
    const std::string file = rest.substr(slash + 1);
    const std::optional<int> index = IndexOfConcept(conceptId, scenes);
    if (!index) return notFound("no such granule");
    const Shape shape = ShapeOf(*index);
    // The names accepted from here on are the image names Item links to for the shape, so a .jpg
    // of the Preview granule is a 404, as is a .png of another.
    if (shape == Shape::Preview) {
        if (file == conceptId + ".png") {
            const auto png = ScenePng(conceptId);
            // An empty result means the picture could not be made, so it is reported as an error
            // rather than sent as an empty image.
            if (png->empty()) {
                res.status = 500;
                return res.set_content("the preview could not be made\n", "text/plain");
            }
            return res.set_content(*png, "image/png");
        }
    } else if (file == conceptId + ".jpg" || (shape == Shape::Pair && file == conceptId + "_2.jpg")) {
        // Cuts off the four characters of ".jpg", so the second image of a Pair is asked for under
        // its own name, ending in "_2".
        return res.set_content(*SceneJpeg(file.substr(0, file.size() - 4)), "image/jpeg");
    }
    notFound("the demo archive serves its browse images only");
}

} // namespace demo
