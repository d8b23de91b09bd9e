/*
 * Builds the closing text of a run from its ledger alone. An empty range is answered first, then a
 * complete one, and otherwise the missing items are listed with their reasons. The last two cases
 * also append what is missing outside the range.
 */
#include "download/RunEndMessage.h"

#include <algorithm>

#include "download/BatchTexts.h"

namespace sg::download {
namespace {

constexpr std::size_t kNamedAtMost = 5;

// The pointer leads into the ledger and is valid only as long as its items are; null means the
// index has no entry.
const LedgerEntry* EntryOf(const RunLedger& ledger, int index) {
    // The last entry of an index tells how it ended.
    for (auto it = ledger.items.rbegin(); it != ledger.items.rend(); ++it) {
        if (it->index == index) return &*it;
    }
    return nullptr;
}

// After the usual text: the images of the listing outside the range that are missing too.
std::string OutsideTheRange(const RunLedger& ledger) {
    const std::size_t absent = ledger.missingOutsideRange.size();
    if (absent == 0) return std::string();
    return "\n" + std::to_string(absent) + (absent == 1 ? " image" : " images") + " of the listing outside the range " +
           std::to_string(ledger.from) + " to " + std::to_string(ledger.to) + (absent == 1 ? " is" : " are") +
           " missing (see the Run report).";
}

} // namespace

std::string RunEndMessage(const RunLedger& ledger) {
    // Tested first, since an empty missingInRange would otherwise give the all-loaded text for a
    // range that held nothing.
    if (!ledger.emptyRange.empty()) {
        const std::size_t absent = ledger.missingOutsideRange.size();
        if (absent == 0) return ledger.emptyRange + "\nEvery image of the listing is present.";
        return ledger.emptyRange + "\n" + std::to_string(absent) + (absent == 1 ? " image" : " images") +
               " of the listing " + (absent == 1 ? "is" : "are") + " missing (see the Run report).";
    }
    const std::vector<int>& missing = ledger.missingInRange;
    if (missing.empty()) return texts::kAllLoaded + OutsideTheRange(ledger);

    const std::size_t count = missing.size();
    std::string text = std::to_string(count) + (count == 1 ? " image" : " images") + " of the range " +
                       std::to_string(ledger.from) + " to " + std::to_string(ledger.to) + " could not be fetched:";
    const std::size_t named = std::min(count, kNamedAtMost);
    for (std::size_t i = 0; i < named; ++i) {
        const int index = missing[i];
        const LedgerEntry* entry = EntryOf(ledger, index);
        text += "\nItem " + std::to_string(index);
        if (entry && !entry->image.empty()) text += ", " + entry->image;
        text += ": ";
        // A missing image may have no entry, or one without a reason; both get the general
        // wording.
        text += entry && !entry->reason.empty() ? entry->reason : "the image file is absent or empty";
    }
    // With 7 missing, five are named and this line reports "and 2 more"; with exactly 5 it is left
    // out.
    if (count > named) text += "\nand " + std::to_string(count - named) + " more (see the Run report).";
    return text + OutsideTheRange(ledger);
}

} // namespace sg::download
