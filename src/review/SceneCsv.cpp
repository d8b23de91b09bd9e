#include "review/SceneCsv.h"

#include <cstdio>
#include <sstream>

#include "review/ReplaceFile.h"
#include "state/StepError.h"

namespace sg::review {
namespace {

std::string ShareText(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", share);
    return text;
}

void WriteRecord(std::ostream& out, const SceneRow& row) {
    const bool present = row.state == FileState::Present;
    const bool measured = present && row.facts.has_value();
    out << row.index << ',' << CsvField(row.image) << ',' << CsvField(row.acquired) << ',' << CsvField(row.link)
        << ',' << FileStateText(row.state) << ',';
    if (present) out << row.bytes;
    out << ',';
    if (measured) out << row.facts->width;
    out << ',';
    if (measured) out << row.facts->height;
    out << ',';
    if (measured) out << ShareText(row.facts->brightShare);
    out << ',' << MarkText(row.mark) << "\r\n";
}

} // namespace

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void WriteSceneCsv(std::ostream& out, const SceneCatalogue& catalogue, CsvRows which) {
    out << kCsvHeader << "\r\n";
    for (const SceneRow& row : catalogue.rows) {
        if (which == CsvRows::Kept && row.mark != Mark::Keep) continue;
        WriteRecord(out, row);
    }
}

void WriteSceneCsvFile(const std::string& path, const SceneCatalogue& catalogue, CsvRows which) {
    std::ostringstream text;
    WriteSceneCsv(text, catalogue, which);
    ReplaceFile(path, text.str());
}

} // namespace sg::review
