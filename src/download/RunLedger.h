#pragma once
// What a batch run did, item by item. The batch driver keeps it while the run
// goes and writes it to the working folder at the end of every run; the window
// and the console only show it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/RunEnding.h"

namespace sg::download {
enum class ItemOutcome {
    Fetched,  // the image was downloaded and saved
    Present,  // skipped: the image was there already
    Failed,   // a step of the item failed (tolerant mode), or no image came of it
    Refused,  // no link or no name, an unsafe name, or an image beyond the limits of a browse image
};

struct LedgerEntry {
    int index = 0;
    std::string image;  // empty when the item has no name
    std::string link;   // the item's line of "dest.txt": never with credentials
    ItemOutcome outcome = ItemOutcome::Failed;
    std::string reason;  // for failed and refused items
    std::uintmax_t bytes = 0;  // bytes written
    double seconds = 0;        // time spent on the item
};

struct OutcomeCounts {
    int fetched = 0;
    int present = 0;
    int failed = 0;
    int refused = 0;
};

struct RunLedger {
    std::string dataCentre;
    std::string gatewayVersion;
    std::string started;  // ISO 8601, local time
    std::string ended;
    int from = 0;
    int to = 0;
    RunEnding endedBy = RunEnding::Completed;
    std::vector<LedgerEntry> items;
    // Items of the listing outside the range whose image is absent or empty.
    std::vector<int> missingOutsideRange;
    // Items of the range whose image is absent or empty when the run ended.
    // Known only to the run itself; not part of the report file.
    std::vector<int> missingInRange;
    // Set when the range held no item of the listing (From past the listing's
    // end, or above To): what the run tells about it. Not part of the report file.
    std::string emptyRange;

    OutcomeCounts Counts() const;
    // The run went through its range and images are missing: of the range, or,
    // when the range was empty, of the listing.
    bool ImagesMissing() const { return !missingInRange.empty() || (!emptyRange.empty() && !missingOutsideRange.empty()); }
    // Items whose image is missing (failed and refused), in ledger order.
    std::vector<const LedgerEntry*> NotFetched() const;
};

const char* OutcomeWord(ItemOutcome outcome);
std::optional<ItemOutcome> OutcomeFromWord(std::string_view word);
const char* EndingWord(RunEnding ending);
std::optional<RunEnding> EndingFromWord(std::string_view word);

// ISO 8601 local time with the offset from UTC, e.g. 2026-12-22T09:15:04+01:00.
std::string LocalTimeText(std::int64_t secondsSinceEpoch);

} // namespace sg::download
