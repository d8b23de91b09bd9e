#pragma once
// The scene list as CSV (RFC 4180, UTF-8, CR LF line ends), header
// "index,image,acquired,link,state,bytes,width,height,bright_share,mark",
// then what a STAC item tells: "cloud_cover,wrs_path,wrs_row,platform" (empty
// for a gateway listing), then the Landsat-7 triage:
// "gap_share,slc_off,usable_share,suggested".
#include <ostream>
#include <string>

#include "review/SceneCatalogueData.h"
#include "review/SceneSuggestion.h"

namespace sg::review {

enum class CsvRows { All, Kept };

inline constexpr const char* kCsvHeader =
    "index,image,acquired,link,state,bytes,width,height,bright_share,mark,cloud_cover,wrs_path,wrs_row,platform,"
    "gap_share,slc_off,usable_share,suggested";

// One text cell (a text from outside: the listing, a file name, a mark) as
// RFC 4180 writes it: quoted when it holds a comma, a quote, CR or LF, with its
// quotes doubled. A text that is not UTF-8 is taken as Windows-1252, the code
// page of the gateway's pages, and written as UTF-8. A text beginning with "=",
// "+", "-", "@", TAB or CR gets a leading "'", so that no spreadsheet takes
// the cell for a formula. Numbers the program writes itself (index, bytes,
// sizes, shares, which never begin so) do not go through it.
std::string CsvField(const std::string& text);

// The header and one record per row (or per kept row). bright_share,
// gap_share and usable_share have three decimals; bytes, width, height and
// the shares are empty for a missing image (width, height and the shares also
// for an image not measured or not decodable). slc_off is "yes", "no" or
// empty (SlcOffText); suggested is "yes" for the suggested scene of its
// `period` (chosen among all scenes, whichever rows are written), else empty.
void WriteSceneCsv(std::ostream& out, const SceneCatalogue& catalogue, CsvRows which = CsvRows::All,
                   SuggestPeriod period = SuggestPeriod::Month);

// The same into the file `path`, written through a temporary file beside it.
// Throws sg::StepError when it cannot be written.
void WriteSceneCsvFile(const std::string& path, const SceneCatalogue& catalogue, CsvRows which = CsvRows::All,
                       SuggestPeriod period = SuggestPeriod::Month);

} // namespace sg::review
