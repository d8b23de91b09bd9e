#pragma once
// The demo's STAC API: an Item Search over the demo scenes at /stac/search
// (POST with a JSON body, and GET for the later pages), paged by next links,
// and each item's browse and thumbnail JPEGs at /stac/browse/ and /stac/thumb/.
// The first page's next link is a POST whose body is merged into the request's;
// the later pages' next links are GET links with a token.
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace demo {

// True for the paths the STAC API answers (/stac and below).
bool IsStacPath(const std::string& path);

// Answers a request of the STAC API for a search over `scenes` scenes; the
// links of the answers name `origin` ("http://127.0.0.1:8080").
void HandleStac(const httplib::Request& req, httplib::Response& res, int scenes, const std::string& origin);

// The item of scene `index` as the search gives it.
std::string StacItemJson(int index, const std::string& origin);

// What the demo's STAC catalogues share.
// "15 Jan 2000, 10:22:33" as "2000-01-15T10:22:33Z"; empty for another text.
std::string AcquiredAsIso(const std::string& acquired);
// The tilted quad of the Landsat WRS-2 scene at `path`/`row`, as a GeoJSON Polygon.
nlohmann::ordered_json WrsFootprint(int path, int row);
// `text` for a URL's query: every byte but A-Z a-z 0-9 - _ . as %XX.
std::string PercentEncoded(const std::string& text);

} // namespace demo
