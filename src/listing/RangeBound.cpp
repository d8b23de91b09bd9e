/*
 * Reads a bound's text once, as a numeric value and as a whole item number, and keeps each failure
 * as a message. It is thrown only when that reading is asked for, so "2.5" still serves Value
 * although WholeNumber refuses it.
 */
#include "listing/RangeBound.h"

#include "listing/ListingView.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::listing {

RangeBound::RangeBound(std::string_view text) : empty_(text.empty()) {
    try {
        value_ = NumericValue(text);
    } catch (const StepError& e) {
        noValue_ = e.what();
    }
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return;
    const std::string digits(text.substr(start, text.find_last_not_of(' ') - start + 1));
    // Nine digits at most keep std::stoi in range: 999999999 fits a 32-bit int.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        notWhole_ = "\"" + std::string(text) + "\" is not a whole number of an item";
        return;
    }
    whole_ = std::stoi(digits);
}

double RangeBound::Value() const {
    if (!noValue_.empty()) throw StepError(noValue_);
    return value_;
}

std::optional<int> RangeBound::WholeNumber() const {
    if (!notWhole_.empty()) throw StepError(notWhole_);
    return whole_;
}

RangeBounds BoundsInBoxes(ListingView& view) {
    return RangeBounds{RangeBound(view.Text(ListingBox::From)), RangeBound(view.Text(ListingBox::To))};
}

} // namespace sg::listing
