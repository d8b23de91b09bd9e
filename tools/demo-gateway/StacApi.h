#pragma once
// The demo's STAC API: an Item Search over the demo scenes at /stac/search
// (POST with a JSON body, and GET for the later pages), paged by next links,
// and each item's browse and thumbnail JPEGs at /stac/browse/ and /stac/thumb/.
// The first page's next link is a POST whose body is merged into the request's;
// the later pages' next links are GET links with a token.
#include <string>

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

} // namespace demo
