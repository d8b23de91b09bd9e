/*
 * Summarises a run's ledger and gives its values their written form. Outcomes and endings are
 * turned into words and back through one table each, so what is written can be read again as the
 * same value. LocalTimeText supplies the time stamps and gives empty text when a time cannot be
 * converted.
 */
#include "download/RunLedger.h"

#include <array>
#include <ctime>
#include <utility>

namespace sg::download {
namespace {

// A new enumerator needs its pair here and a larger array size; without the pair OutcomeWord
// writes it as "failed", which reads back as Failed.
constexpr std::array<std::pair<ItemOutcome, const char*>, 4> kOutcomes = {{
    {ItemOutcome::Fetched, "fetched"},
    {ItemOutcome::Present, "present"},
    {ItemOutcome::Failed, "failed"},
    {ItemOutcome::Refused, "refused"},
}};

// The same holds for endings: EndingWord also falls back to "failed" for a value without a pair.
constexpr std::array<std::pair<RunEnding, const char*>, 6> kEndings = {{
    {RunEnding::Completed, "completed"},
    {RunEnding::SignIn, "sign-in"},
    {RunEnding::Failed, "failed"},
    {RunEnding::Cancelled, "cancelled"},
    {RunEnding::Stopped, "stopped"},
    {RunEnding::Interrupted, "interrupted"},
}};

} // namespace

// Counts entries, not indexes: an index entered twice counts twice.
OutcomeCounts RunLedger::Counts() const {
    OutcomeCounts counts;
    for (const LedgerEntry& entry : items) {
        switch (entry.outcome) {
        case ItemOutcome::Fetched: ++counts.fetched; break;
        case ItemOutcome::Present: ++counts.present; break;
        case ItemOutcome::Failed: ++counts.failed; break;
        case ItemOutcome::Refused: ++counts.refused; break;
        }
    }
    return counts;
}

// The pointers lead into `items` and hold only while the ledger lives and `items` is not changed.
std::vector<const LedgerEntry*> RunLedger::NotFetched() const {
    std::vector<const LedgerEntry*> entries;
    for (const LedgerEntry& entry : items) {
        if (entry.outcome == ItemOutcome::Failed || entry.outcome == ItemOutcome::Refused) entries.push_back(&entry);
    }
    return entries;
}

const char* OutcomeWord(ItemOutcome outcome) {
    for (const auto& [value, word] : kOutcomes) {
        if (value == outcome) return word;
    }
    return "failed";
}

// The match is exact, case included; an unknown word gives nullopt, not the "failed" that
// OutcomeWord falls back to.
std::optional<ItemOutcome> OutcomeFromWord(std::string_view word) {
    for (const auto& [value, text] : kOutcomes) {
        if (word == text) return value;
    }
    return std::nullopt;
}

const char* EndingWord(RunEnding ending) {
    for (const auto& [value, word] : kEndings) {
        if (value == ending) return word;
    }
    return "failed";
}

std::optional<RunEnding> EndingFromWord(std::string_view word) {
    for (const auto& [value, text] : kEndings) {
        if (word == text) return value;
    }
    return std::nullopt;
}

std::string LocalTimeText(std::int64_t secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return {};
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified.
    if (length == 0) return {};
    // strftime gives the offset as +hhmm; ISO 8601's extended form is +hh:mm:
    // the text up to the offset's minutes, a colon, then the minutes.
    if (length < 5) return std::string(text, length);
    const std::string_view written(text, length);
    std::string result;
    result.reserve(length + 1);
    // For a 24-character text ending in +0200, the first 22 characters end in +02; the colon and
    // the last two make it +02:00, 25 characters in all.
    result.append(written.substr(0, length - 2));
    result.push_back(':');
    result.append(written.substr(length - 2));
    return result;
}

} // namespace sg::download
