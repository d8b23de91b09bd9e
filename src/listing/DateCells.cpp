/*
 * Picks the date cells out of the split listing and makes an image name from each. DateCellRuleFor
 * turns a gateway version into a marker and a distance; DateCellCollector finds marker lines,
 * counts down to the date cell and stores its text and name at the same index. Feed may be called
 * block after block, then Finish once at the end, then Take. CollectImageNameList runs all of this
 * over a whole listing and makes the names distinct last.
 */
#include "listing/DateCells.h"

#include "listing/DistinctNames.h"
#include "listing/DateImageName.h"
#include "state/LineBlocks.h"
#include "state/TextValues.h"

namespace sg::listing {
namespace {

// A marker line is passed over when it passes the contains test "*item-ftp-grey.gif*".
constexpr std::string_view kGreyFtpText = "item-ftp-grey.gif";

} // namespace

std::optional<DateCellRule> DateCellRuleFor(std::string_view version) {
    // The markers are string literals, so the view kept in the rule stays valid. Versions match
    // whole: "3.6.3" has no rule.
    if (version == "3.6.2" || version == "3.6.1" || version == "3.6") return DateCellRule{">Sample<", 2};
    if (version == "3.1.1" || version == "3.2.1") return DateCellRule{"Request Sample Image", 4};
    return std::nullopt;
}

// The usual cell, "<td>" text "</td>" with no other "<" in it, is
// cut out at once (neither tag can occur, or be joined, anywhere else then).
void TakeDateCell(std::string_view line, std::string& cell) {
    constexpr std::string_view open = "<td>";
    constexpr std::string_view close = "</td>";
    if (line.size() >= open.size() + close.size() && line.substr(0, open.size()) == open &&
        line.substr(line.size() - close.size()) == close) {
        const std::string_view inside = line.substr(open.size(), line.size() - open.size() - close.size());
        if (inside.find('<') == std::string_view::npos) {
            cell.assign(inside);
            return;
        }
    }
    // Order matters when tags are nested: "</t<td>d>" becomes "</td>" once "<td>" is removed, and
    // the second pass then removes that too.
    cell.assign(line);
    ReplaceAllIn(cell, open, "");
    ReplaceAllIn(cell, close, "");
}

DateCellCollector::DateCellCollector(DateCellRule rule, std::size_t expected) : rule_(rule) {
    result_.names.reserve(expected);
    result_.dateCells.reserve(expected);
}

bool DateCellCollector::Feed(std::string_view lines) {
    if (result_.error) return false;
    std::size_t from = 0;
    while (from < lines.size()) {
        // The countdown is a member, so a marker at the end of one block finds its date cell in
        // the next. With distance 2, the first line after the marker leaves 1 and the second
        // reaches 0 and is taken. Lines passed on the way are not searched for markers.
        if (linesToDateCell_ > 0) {
            const LineSpan span = LineAt(lines, from);
            from = span.next;
            if (--linesToDateCell_ > 0) continue;
            // Checked before anything is added, so the names already collected stay usable beside
            // the error.
            if (result_.names.size() >= static_cast<std::size_t>(kMaxListingItems)) {
                result_.error = ListingError{ListingErrorKind::TooManyNames, "the listing holds more than 32767 image names"};
                return false;
            }
            TakeDateCell(span.In(lines), cell_);
            result_.names.emplace_back();
            DateImageName(cell_, 1, result_.names.back());
            result_.dateCells.push_back(cell_);
            continue;
        }
        // Searches the rest of the block at once instead of line by line; a hit is then widened to
        // its line to test for the grey image.
        const std::size_t hit = lines.find(rule_.marker, from);
        if (hit == std::string_view::npos) break;
        const LineSpan span = LineAround(lines, from, hit);
        from = span.next;
        if (span.In(lines).find(kGreyFtpText) == std::string_view::npos) linesToDateCell_ = rule_.distance;
    }
    return true;
}

bool DateCellCollector::Finish() {
    if (result_.error) return false;
    if (linesToDateCell_ == 0) return true;
    // With distance 4 and one line after the marker, 3 are still to come, so the message says 4 -
    // 3 = 1.
    result_.error = ListingError{ListingErrorKind::EndsAfterMarker,
                                 "the file ends " + std::to_string(rule_.distance - linesToDateCell_) +
                                     " line(s) after a date-cell marker, before the date cell"};
    return false;
}

ImageNameList CollectDateCells(std::string_view split, DateCellRule rule) {
    DateCellCollector collector(rule);
    // Finish is skipped when Feed failed, and Take hands over the result with whatever was
    // collected before the error.
    if (collector.Feed(split)) collector.Finish();
    return collector.Take();
}

ImageNameList CollectImageNameList(std::string_view split, std::string_view version) {
    const std::optional<DateCellRule> rule = DateCellRuleFor(version);
    if (!rule) {
        ImageNameList none;
        none.error = ListingError{ListingErrorKind::UnknownGatewayVersion, kUnknownVersionMessage};
        return none;
    }
    ImageNameList list = CollectDateCells(split, *rule);
    // Runs even when the list carries an error, so the names kept before it are distinct too.
    list.renamed = MakeNamesDistinct(list.names);
    return list;
}

} // namespace sg::listing
