#pragma once
// The headers of an answer that a fetch keeps: Content-Type and Retry-After,
// those of the last answer only (a redirect's are dropped at the next status
// line).
#include <string_view>

#include "download/UrlFetcher.h"

namespace sg::net {

// Takes one header line as libcurl hands it over (a status line, a header,
// the blank line that ends them) into `answer`.
void TakeHeaderLine(std::string_view line, download::HttpAnswer& answer);

} // namespace sg::net
