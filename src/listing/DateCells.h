#pragma once
// The date cells of the split listing ("temp.txt") and the image names made
// from them, as values. Where a scene's date cell stands depends on the
// gateway version that wrote the listing. Nothing here reads a file or
// touches the window.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/ListingError.h"

namespace sg::listing {
// Where the date cell of a scene stands: the marker line (the one passing the
// contains test "*" marker "*" and not "*item-ftp-grey.gif*"), then
// `distance` lines further on.
struct DateCellRule {
    std::string_view marker;
    int distance;
};

// The rule of a gateway version, compared whole and exactly; nullopt for a
// version whose date cells are not known.
std::optional<DateCellRule> DateCellRuleFor(std::string_view version);

// The date cell's text of its line: every "<td>" removed, then every "</td>".
void TakeDateCell(std::string_view line, std::string& cell);

struct ImageNameList {
    std::vector<std::string> dateCells;  // each scene's date cell text, tags removed
    std::vector<std::string> names;      // the names made from them (distinct once CollectImageNameList made them so)
    std::vector<int> renamed;            // indexes (from 1) whose name had "-N" added to stay distinct
    std::optional<ListingError> error;   // the names before it stay
};

// Collects the date cells and their names from the split listing given block
// after block, each a block of whole lines as line reading in bulk gives them.
// The names are the rule's names, not yet made distinct.
class DateCellCollector {
public:
    // `expected`: how many names to make room for.
    explicit DateCellCollector(DateCellRule rule, std::size_t expected = 0);
    // False once the listing holds more names than a 16-bit count (the error
    // is set then, and nothing more is taken).
    bool Feed(std::string_view lines);
    // At the end of the listing: false when it ended after a marker, before
    // its date cell (the error is set then).
    bool Finish();
    const ImageNameList& Names() const { return result_; }
    ImageNameList Take() { return std::move(result_); }

private:
    DateCellRule rule_;
    int linesToDateCell_ = 0;  // after a marker line: lines still to read up to its date cell
    ImageNameList result_;
    std::string cell_;
};

// The date cells and the rule's names (not yet made distinct) of the whole
// split listing.
ImageNameList CollectDateCells(std::string_view split, DateCellRule rule);

// The date cells and names of the whole split listing by the rule of
// `version`, the names made distinct (MakeNamesDistinct). An unknown version
// gives the error UnknownGatewayVersion and no names.
ImageNameList CollectImageNameList(std::string_view split, std::string_view version);

} // namespace sg::listing
