/*
 * Default range display, built on the box text that a concrete view supplies.
 */
#include "listing/ListingView.h"

#include "state/TextValues.h"

namespace sg::listing {

void ListingView::ShowFrom(std::int16_t index) { SetText(ListingBox::From, NumberText(index)); }

void ListingView::ShowTo(std::int16_t index) { SetText(ListingBox::To, NumberText(index)); }

void ListingView::KeepFromAtMostTo() {
    const std::string to = Text(ListingBox::To);
    // Compared as numbers, because as text "10" would sort before "9".
    if (NumericValue(Text(ListingBox::From)) > NumericValue(to)) SetText(ListingBox::From, to);
}

} // namespace sg::listing
