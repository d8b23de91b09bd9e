/*
 * Turns a run's ledger into the JSON text of the run report and back, and moves that text to and
 * from disk. Writing builds the whole text in memory before the file is replaced; reading takes in
 * the whole file, parses it and checks its outcome and ending words against the known ones. A file
 * that cannot be read, parsed or replaced ends in a StepError, and each level adds its own words
 * in front so that the message reads as one sentence.
 */
#include "download/RunReport.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "state/ReplaceFile.h"
#include "state/StepError.h"
#include "state/WholeFile.h"

namespace sg::download {
namespace {

using nlohmann::json;
// Written in the order of the keys as documented, so the file reads top down.
using ordered = nlohmann::ordered_json;

ordered EntryJson(const LedgerEntry& entry) {
    return ordered{{"index", entry.index},     {"image", entry.image},   {"link", entry.link},
                {"outcome", OutcomeWord(entry.outcome)}, {"reason", entry.reason},
                {"bytes", entry.bytes},     {"seconds", entry.seconds}};
}

// Only the index and the outcome are required; the other keys fall back to empty or zero when
// absent. A key that is present with the wrong type still throws a json exception, which
// ParseReportJson turns into a StepError.
LedgerEntry EntryFrom(const json& item) {
    LedgerEntry entry;
    entry.index = item.at("index").get<int>();
    entry.image = item.value("image", std::string());
    entry.link = item.value("link", std::string());
    const std::string outcome = item.at("outcome").get<std::string>();
    const std::optional<ItemOutcome> known = OutcomeFromWord(outcome);
    // The index was read before the outcome so that this message can name the item.
    if (!known) throw StepError("unknown outcome \"" + outcome + "\" of item " + std::to_string(entry.index));
    entry.outcome = *known;
    entry.reason = item.value("reason", std::string());
    entry.bytes = item.value("bytes", std::uintmax_t{0});
    entry.seconds = item.value("seconds", 0.0);
    return entry;
}

} // namespace

// The counts come from Counts() while the text is built. missingInRange and emptyRange are not
// written, so a ledger read back has both empty and its ImagesMissing() is false.
std::string ReportJson(const RunLedger& ledger) {
    ordered items = ordered::array();
    for (const LedgerEntry& entry : ledger.items) items.push_back(EntryJson(entry));
    const OutcomeCounts counts = ledger.Counts();
    const ordered report = {
        {"data_centre", ledger.dataCentre},
        {"gateway_version", ledger.gatewayVersion},
        {"started", ledger.started},
        {"ended", ledger.ended},
        {"range", {{"from", ledger.from}, {"to", ledger.to}}},
        {"ended_by", EndingWord(ledger.endedBy)},
        {"items", items},
        {"counts",
         {{"fetched", counts.fetched}, {"present", counts.present}, {"failed", counts.failed},
          {"refused", counts.refused}}},
        {"missing_outside_range", ledger.missingOutsideRange},
    };
    // Texts of the listing are bytes of its code page, not always UTF-8:
    // a byte that is not UTF-8 becomes U+FFFD instead of failing the report.
    return report.dump(2, ' ', false, ordered::error_handler_t::replace) + "\n";
}

// The stored counts are not read back, as the ledger has no field for them. The range, the ending
// and the item list are required; the remaining keys may be absent.
RunLedger ParseReportJson(const std::string& text) {
    try {
        const json report = json::parse(text);
        if (!report.is_object()) throw StepError("not a JSON object");
        RunLedger ledger;
        ledger.dataCentre = report.value("data_centre", std::string());
        ledger.gatewayVersion = report.value("gateway_version", std::string());
        ledger.started = report.value("started", std::string());
        ledger.ended = report.value("ended", std::string());
        const json& range = report.at("range");
        ledger.from = range.at("from").get<int>();
        ledger.to = range.at("to").get<int>();
        const std::string ending = report.at("ended_by").get<std::string>();
        const std::optional<RunEnding> known = EndingFromWord(ending);
        if (!known) throw StepError("unknown ending \"" + ending + "\"");
        ledger.endedBy = *known;
        for (const json& item : report.at("items")) ledger.items.push_back(EntryFrom(item));
        ledger.missingOutsideRange = report.value("missing_outside_range", std::vector<int>{});
        return ledger;
    } catch (const json::exception& e) {
        throw StepError(std::string("not a run report: ") + e.what());
    } catch (const StepError& e) {
        // The checks inside the try throw StepError themselves; catching it here gives them the
        // same prefix as a JSON error.
        throw StepError(std::string("not a run report: ") + e.what());
    }
}

void WriteReportFile(const std::string& path, const RunLedger& ledger, ReportPlace place) {
    const std::string text = ReportJson(ledger);
    try {
        ReplaceFile(path, text, place == ReportPlace::NamedCopy ? ReplaceOptions::NamedByUser() : ReplaceOptions());
    } catch (const StepError& e) {
        throw StepError(std::string("Cannot write the run report: ") + e.what());
    }
}

RunLedger ReadReportFile(const std::string& path) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) throw StepError("Cannot open the run report \"" + path + "\"");
    try {
        return ParseReportJson(*text);
    } catch (const StepError& e) {
        // The prefix from ParseReportJson completes this sentence, for example: "a.json" is not a
        // run report: unknown ending "x".
        throw StepError("\"" + path + "\" is " + e.what());
    }
}

} // namespace sg::download
