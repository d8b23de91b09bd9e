#pragma once
// One answer of a STAC API read once into a JSON value: its nesting bounded,
// and a number beyond the range of a double (1e400) read as null instead of
// failing the whole answer.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "stac/StacSearch.h"

namespace sg::stac {

// The text parsed. Throws sg::StepError "is not JSON: ..." when it is not,
// "nests its JSON deeper than kMaxJsonDepth levels" when it nests too deep.
nlohmann::ordered_json ParsePage(std::string_view text);

// The page `request` answers, fetched and parsed; `where` names the page in
// every error ("... failed: ...", "... answered HTTP N", "... is not JSON ...").
// `stopped`, when given, is asked after the fetch, whether it answered or
// failed, and may throw to end the paging there.
nlohmann::ordered_json FetchPage(const SearchFetch& fetch, const SearchRequest& request, const std::string& where,
                                 const std::function<void()>& stopped = {});

// NextRequest of a page already parsed.
std::optional<SearchRequest> NextRequestOfPage(const nlohmann::ordered_json& page, const SearchRequest& previous,
                                               const std::string& lastPostBody);

} // namespace sg::stac
