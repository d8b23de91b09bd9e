#pragma once
// A bound of a run's range as the user gave it (a From or To box, a --from or
// --to option), read once where it was given. Each batch takes it by its own
// rule: the gateway's batch by the numeric value of the text, the STAC batch
// as a whole item number, whose refusal of another text comes where that batch
// takes its range.
#include <optional>
#include <string>
#include <string_view>

namespace sg::listing {
class ListingView;

class RangeBound {
public:
    RangeBound() = default;  // as an empty box
    explicit RangeBound(std::string_view text);

    // The text was empty (blanks are not empty).
    bool Empty() const { return empty_; }
    // The numeric value of the text (0 for a text without a number). Throws
    // StepError ("The number \"x\" is beyond the range of a real number")
    // for a number too large for a double.
    double Value() const;
    // The whole number of an item; nullopt for a text of blanks only. Throws
    // StepError ("\"x\" is not a whole number of an item") for any other text
    // that is not one to nine digits between blanks.
    std::optional<int> WholeNumber() const;

private:
    bool empty_ = true;
    double value_ = 0;
    std::string noValue_;   // why the text has no numeric value (empty: it has one)
    std::optional<int> whole_;
    std::string notWhole_;  // why the text is no whole number (empty: it is one, or blank)
};

// The range of a run: From and To.
struct RangeBounds {
    RangeBound from;
    RangeBound to;
};

// The range as the From and To boxes of `view` hold it now.
RangeBounds BoundsInBoxes(ListingView& view);

} // namespace sg::listing
