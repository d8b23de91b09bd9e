#pragma once
// Triage of Landsat-7 scenes: whether a scene was taken after the scan line
// corrector failed (31 May 2003), the share of its quick-look that is usable
// (neither bright nor a gap), and the scene suggested for each period: the
// most usable one of each month, season or year.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "review/SceneCatalogueData.h"

namespace sg::review {

// The first day of Landsat 7's scenes with gaps.
inline constexpr std::string_view kSlcOffSince = "2003-05-31";

// Whether a platform text names Landsat 7 ("landsat-7", "LANDSAT_7",
// "Landsat 7", ...); the empty text does too, since a gateway listing holds
// Landsat-7 scenes only.
bool IsLandsat7(std::string_view platform);

// "yes" for a Landsat-7 scene acquired on or after 2003-05-31, "no" for one
// before; the empty text for a scene without an acquisition time or of
// another platform.
std::string_view SlcOffText(const SceneRow& row);

// 1 - bright share - gap share, not below 0, of the two shares as the list
// writes them (three decimals), so that the three columns add up; nullopt for
// a scene not measured (missing, not decoded yet, or not a readable JPEG).
std::optional<double> UsableShare(const SceneRow& row);

enum class SuggestPeriod { Month, Season, Year };

// "month", "season", "year"; nullopt for any other text.
std::optional<SuggestPeriod> SuggestPeriodFromText(std::string_view text);
std::string_view SuggestPeriodText(SuggestPeriod period);

// The period an acquisition time ("YYYY-MM-DDTHH:MM:SS") falls in: "2003-06"
// for a month, "2004-DJF" for the winter from December 2003 to February 2004
// (December counts into the next winter), "2004-MAM", "2004-JJA", "2004-SON"
// for the other seasons, "2004" for a year. Empty for an empty or malformed time.
std::string PeriodOf(std::string_view acquired, SuggestPeriod period);

// The index of the suggested scene of each period: of the scenes present,
// measured, with an acquisition time and not rejected, the one with the
// highest usable share (to three decimals, as written); on a tie, the one
// acquired earlier (then the lower index). Scenes with a WRS path and row are
// chosen among those of the same path and row (a search over three footprints
// gives three suggestions a month); scenes without, among each other.
std::set<int> SuggestedScenes(const SceneCatalogue& catalogue, SuggestPeriod period);

} // namespace sg::review
