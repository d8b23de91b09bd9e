/*
 * Turns catalogue rows into CSV records, one field after another in the column order of
 * kCsvHeader. WriteRecord writes the leading columns and lets WriteStacFields and WriteTriage
 * append theirs, each starting with its own comma; a value that is absent still leaves its comma,
 * so the columns stay aligned. Text from outside passes through CsvField, which converts it to
 * UTF-8 before guarding and quoting it. A change to the columns must be made in the header and in
 * these writers together.
 */
#include "review/SceneCsv.h"

#include <cstdio>
#include <string_view>
#include <sstream>

#include "state/ReplaceFile.h"
#include "state/StepError.h"

namespace sg::review {
namespace {

// Takes the sequence length from the lead byte, then checks that the bytes after it are
// continuation bytes. Windows-1252 "été" fails: its first byte 0xE9 announces three bytes, but "t"
// is no continuation. Empty text passes.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Length 0 is a byte that cannot lead, such as a stray continuation. 0xC0 and 0xC1 could
        // only encode ASCII the long way, and leads above 0xF4 lie beyond Unicode's last code
        // point.
        if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2) || (length == 4 && c > 0xF4)) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// Three bytes are the longest form needed, as the codes passed in stay below 0x10000: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The listing's texts are bytes in the gateway's code page (Windows-1252);
// a text that is not UTF-8 already is read as that.
std::string Utf8Text(const std::string& text) {
    if (IsUtf8(text)) return text;
    static constexpr char32_t k80To9F[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Outside 0x80 to 0x9F a Windows-1252 byte equals its Unicode code point, so only that
        // range needs the table.
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? k80To9F[c - 0x80] : c);
    }
    return out;
}

std::string ShareText(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", share);
    return text;
}

// cloud_cover (as the item gives it, shortest form), wrs_path, wrs_row (three digits), platform.
void WriteStacFields(std::ostream& out, const SceneRow& row) {
    out << ',';
    if (row.cloudCover) {
        char text[32];
        // Fifteen digits hide binary rounding noise: 12.3 is written "12.3", not
        // "12.300000000000001".
        std::snprintf(text, sizeof text, "%.15g", *row.cloudCover);
        out << text;
    }
    out << ',' << WrsText(row.wrsPath) << ',' << WrsText(row.wrsRow);
    out << ',' << CsvField(row.platform);
}

// gap_share, slc_off, usable_share and suggested.
void WriteTriage(std::ostream& out, const SceneRow& row, bool suggested) {
    const std::optional<double> usable = UsableShare(row);
    out << ',';
    // The facts are dereferenced on the strength of `usable` alone, so UsableShare must give no
    // value for a row without facts.
    if (usable) out << ShareText(row.facts->gapShare);
    out << ',' << SlcOffText(row) << ',';
    if (usable) out << ShareText(*usable);
    out << ',' << (suggested ? "yes" : "");
}

void WriteRecord(std::ostream& out, const SceneRow& row, bool suggested) {
    const bool present = row.state == FileState::Present;
    // Facts count only while the file is present; otherwise width, height and bright_share stay
    // empty.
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
    out << ',' << MarkText(row.mark);
    WriteStacFields(out, row);
    WriteTriage(out, row, suggested);
    out << "\r\n";
}

} // namespace

std::string CsvField(const std::string& bytes) {
    std::string text = Utf8Text(bytes);
    // A spreadsheet would take a cell starting so for a formula.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        // Added before the quoting test so that it ends up inside the quotes: =1,2 becomes
        // "'=1,2".
        text.insert(text.begin(), '\'');
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void WriteSceneCsv(std::ostream& out, const SceneCatalogue& catalogue, CsvRows which, SuggestPeriod period) {
    // Chosen from the whole catalogue before the Kept filter, so leaving rows out does not change
    // which scenes are suggested.
    const std::set<int> suggested = SuggestedScenes(catalogue, period);
    out << kCsvHeader << "\r\n";
    for (const SceneRow& row : catalogue.rows) {
        if (which == CsvRows::Kept && row.mark != Mark::Keep) continue;
        WriteRecord(out, row, suggested.count(row.index) != 0);
    }
}

void WriteSceneCsvFile(const std::string& path, const SceneCatalogue& catalogue, CsvRows which,
                       SuggestPeriod period) {
    // The text is built whole in memory first, so a failure while building it leaves the file at
    // `path` untouched.
    std::ostringstream text;
    WriteSceneCsv(text, catalogue, which, period);
    // A file the user named: a link there leads to the file to replace.
    sg::ReplaceFile(path, text.str(), sg::ReplaceOptions::NamedByUser());
}

} // namespace sg::review
