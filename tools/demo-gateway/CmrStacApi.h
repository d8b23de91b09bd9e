#pragma once
// The demo's second STAC catalogue, in the shapes NASA's CMR-STAC and other
// real archives write. Laid out as CMR-STAC is: a root catalogue at
// /cmr-stac that lists one provider, and the provider's own STAC API at
// /cmr-stac/DEMOCLOUD (landing page with conformsTo and search links,
// /conformance, /collections with the one collection "demo-cmr",
// /collections/demo-cmr/items[/ID], GET and POST /search paged by "page",
// the POST next link carrying the whole body). Each granule's metadata is at
// /cmr-stac/concepts/CONCEPT.json.
//
// The items follow the demo scenes (one per scene, their tilted WRS-2
// footprints) and cycle through the shapes of real items:
//   1  CMR-STAC: id "SC:AST_L1T.003:2164151", one "thumbnail" asset (roles
//      thumbnail, a title, no type, href ending in .jpg), download, s3 and
//      metadata assets, datetime with start and end;
//   2  CMR-STAC with two browse images, "thumbnail_0" and "thumbnail_1", and
//      download_0/download_1; a date-only datetime and eo:platform;
//   3  a USGS STAC 0.7 item: date-only datetime, eo:platform, eo:instrument;
//   4  like 1, with its datetime at a UTC offset, to the minute
//      ("1999-07-04T03:52-05:00", as in "2003-05-30T22:00-05:00");
//   5  Planetary Computer: a PNG "rendered_preview" (role overview, type
//      image/png) and no JPEG;
//   6 and on: the shapes of 1 (odd) and 2 (even) again.
// Every browse and data href names the file host http://data.localhost:PORT,
// which may ask for a login first (EarthdataLogin.h).
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace demo {

inline constexpr const char* kCmrStacRoot = "/cmr-stac";
inline constexpr const char* kCmrProvider = "DEMOCLOUD";
inline constexpr const char* kCmrCollection = "demo-cmr";
// Where the data host keeps the archive's files.
inline constexpr const char* kArchiveFilePrefix = "/demo-protected/";

// True for the paths of the second catalogue (/cmr-stac and below).
bool IsCmrStacPath(const std::string& path);

// Answers a request of the second catalogue over `scenes` granules; links
// name `origin` ("http://127.0.0.1:8080"), files `dataOrigin`
// ("http://data.localhost:8080").
void HandleCmrStac(const httplib::Request& req, httplib::Response& res, int scenes, const std::string& origin,
                   const std::string& dataOrigin);

// Answers a request for a file of the data host (once the login let it through).
void ServeArchiveFile(const httplib::Request& req, httplib::Response& res, int scenes);

// The item of granule `index` (1 or more) as the search gives it.
std::string CmrItemJson(int index, const std::string& origin, const std::string& dataOrigin);

// The granule id of item `index`: "SC:AST_L1T.003:2164151" for the first.
std::string CmrItemId(int index);

} // namespace demo
