#include "listing/ImageNaming.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "listing/DistinctNames.h"
#include "state/ChannelGuard.h"
#include "listing/ListingContext.h"
#include "listing/StepContext.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/LineBlocks.h"
#include "state/MainWindowPort.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg {
namespace {

constexpr int kMaxItems = 32767;
// A marker line is passed over when it passes the contains test "*item-ftp-grey.gif*".
constexpr std::string_view kGreyFtpText = "item-ftp-grey.gif";

// Where the date cell of a scene stands: the marker line (the one passing the
// contains test "*" marker "*"), then `distance` lines further on.
struct DateCellRule {
    std::string_view marker;
    int distance;
};

std::optional<DateCellRule> RuleForVersion(const std::string& version) {
    if (version == "3.6.2" || version == "3.6.1" || version == "3.6") return DateCellRule{">Sample<", 2};
    if (version == "3.1.1" || version == "3.2.1") return DateCellRule{"Request Sample Image", 4};
    return std::nullopt;
}

struct Replacement {
    std::string_view find;
    std::string_view by;
};

// Each year by its last two characters, in this order.
constexpr std::array<Replacement, 7> kYears = {{
    {"1999", "99"}, {"2000", "00"}, {"2001", "01"}, {"2002", "02"}, {"2003", "03"}, {"2004", "04"}, {"2005", "05"},
}};

// The searches below rely on it: four characters beginning with 1 or 2, replaced by the last two.
static_assert([] {
    for (const Replacement& year : kYears) {
        if (year.find.size() != 4 || (year.find[0] != '1' && year.find[0] != '2') || year.by != year.find.substr(2)) {
            return false;
        }
    }
    return true;
}());

// Each month, with one blank on either side, by its two-digit number, in this order.
constexpr std::array<Replacement, 12> kMonths = {{
    {" Jan ", "01"}, {" Feb ", "02"}, {" Mar ", "03"}, {" Apr ", "04"}, {" May ", "05"}, {" Jun ", "06"},
    {" Jul ", "07"}, {" Aug ", "08"}, {" Sep ", "09"}, {" Oct ", "10"}, {" Nov ", "11"}, {" Dec ", "12"},
}};

// The first year of the table, from entry `from` on, that `text` holds; the
// table's size when none.
std::size_t FirstYearHeld(std::string_view text, std::size_t from) {
    std::size_t first = kYears.size();
    for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
        if (text[i] != '1' && text[i] != '2') continue;
        for (std::size_t y = from; y < first; ++y) {
            if (std::memcmp(text.data() + i, kYears[y].find.data(), 4) == 0) first = y;
        }
    }
    return first;
}

// The months of the table that `text` holds, one bit each.
unsigned MonthsHeld(std::string_view text) {
    unsigned held = 0;
    for (std::size_t i = 0; i + 5 <= text.size(); ++i) {
        if (text[i] != ' ' || text[i + 4] != ' ') continue;
        for (std::size_t m = 0; m < kMonths.size(); ++m) {
            if (std::memcmp(text.data() + i, kMonths[m].find.data(), 5) == 0) held |= 1u << m;
        }
    }
    return held;
}

// The searches below rely on it: a blank, three letters and a blank, replaced by two digits.
static_assert([] {
    for (const Replacement& month : kMonths) {
        if (month.find.size() != 5 || month.find[0] != ' ' || month.find[4] != ' ' || month.by.size() != 2) return false;
    }
    return true;
}());

// The name of the usual date cell, "D Mon YYYY, H:M:S" (one or two digits for
// D, H, M and S, a month of the table, four year digits), with nothing after
// it or a part from a "." on, made at once. What the replacements give there
// is plain: the year is the only run of four digits and what replaces it is
// followed by ",", so it is replaced at most once and joins no other year; the
// month with its blanks, ", " and the colons occur only in their places; and
// no replaced text holds a ".", so what follows it stays after the first part.
// Gives false for any other text (or a first part too short to give the whole
// name), which is then named the long way.
class UsualDate {
public:
    explicit UsualDate(std::string_view text) : text_(text) {}

    bool Name(std::string& name) {
        if (!Digits() || !Month() || !Year() || !Take(',') || !Take(' ')) return false;
        out_[size_++] = '_';
        if (!Digits() || !Take(':') || !Digits() || !Take(':') || !Digits()) return false;
        if (at_ < text_.size() && (text_[at_] != '.' || size_ < 13)) return false;
        name.assign(out_, size_ < 13 ? size_ : 13);
        name.append(".jpg", 4);
        return true;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    bool Digits() {  // one or two digits, kept
        std::size_t n = 0;
        while (n < 3 && at_ + n < text_.size() && IsDigit(text_[at_ + n])) ++n;
        if (n == 0 || n == 3) return false;
        std::memcpy(out_ + size_, text_.data() + at_, n);
        size_ += n;
        at_ += n;
        return true;
    }
    bool Take(char c) {  // one character, dropped
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Month() {  // a month with its blanks, by its number
        if (at_ + 5 > text_.size() || text_[at_] != ' ' || text_[at_ + 4] != ' ') return false;
        for (const Replacement& month : kMonths) {
            if (std::memcmp(text_.data() + at_, month.find.data(), 5) != 0) continue;
            std::memcpy(out_ + size_, month.by.data(), 2);
            size_ += 2;
            at_ += 5;
            return true;
        }
        return false;
    }
    bool Year() {  // four digits, a year of the table by its last two
        if (at_ + 4 > text_.size()) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!IsDigit(text_[at_ + i])) return false;
        }
        std::size_t n = 4;
        for (const Replacement& year : kYears) {
            if (std::memcmp(text_.data() + at_, year.find.data(), 4) == 0) n = 2;
        }
        std::memcpy(out_ + size_, text_.data() + at_ + 4 - n, n);
        size_ += n;
        at_ += 4;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    char out_[16];  // at most 2 + 2 + 4 + 1 + 6 characters
    std::size_t size_ = 0;
};

// The date cell's text: the line with every "<td>" removed, then every
// "</td>". The usual cell, "<td>" text "</td>" with no other "<" in it, is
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
    cell.assign(line);
    ReplaceAllIn(cell, open, "");
    ReplaceAllIn(cell, close, "");
}

} // namespace

void MakeImageName(DownloadState& state, const std::string& dateText, std::int16_t startPosition) {
    if (startPosition < 1) {
        throw StepError("Making an image name: start position " + std::to_string(startPosition) +
                        " is before the first character");
    }
    if (startPosition == 1 && UsualDate(dateText).Name(state.LastImageName)) return;
    std::string text = dateText;
    // Each year in turn. A year the text does not hold when its turn comes
    // changes nothing; a replacement can join a later year out of its
    // neighbours ("220001" gives "2001"), so the text is looked at again after it.
    for (std::size_t y = FirstYearHeld(text, 0); y < kYears.size(); y = FirstYearHeld(text, y + 1)) {
        ReplaceAllIn(text, kYears[y].find, kYears[y].by);
    }
    // Each month in turn. Digits never join a month out of its neighbours, so
    // only the months held before the first replacement can be replaced (one
    // may still take another's blank: " Jan Feb ").
    const unsigned months = MonthsHeld(text);
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        if (months & (1u << m)) ReplaceAllIn(text, kMonths[m].find, kMonths[m].by);
    }
    ReplaceAllIn(text, ":", "");
    ReplaceAllIn(text, ", ", "_");
    const std::size_t start = static_cast<std::size_t>(startPosition) - 1;
    state.LastImageName.assign(text, std::min(start, text.size()), 13);
    state.LastImageName.append(".jpg");
}

bool KnownGatewayVersion(const std::string& version) { return RuleForVersion(version).has_value(); }

void CollectImageNames(ListingContext& ctx) {
    DownloadState& state = ctx.state;
    state.NameCount = 0;

    const std::optional<DateCellRule> rule = RuleForVersion(state.GatewayVersion);
    if (!rule) {
        ctx.window.Message("Unknown gateway version", MsgIcon::None, MsgButtons::Ok);
        ctx.window.EndProgram(kUnknownVersionExitCode);
        throw ProgramEnded{kUnknownVersionExitCode};
    }

    RunStep("Collecting the image names of " + state.TempPath, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, state.TempPath);
        state.ImageNames.clear();
        state.DateCells.clear();
        // As many names as links, as a rule.
        if (state.ItemCount > 0) {
            state.ImageNames.reserve(static_cast<std::size_t>(state.ItemCount));
            state.DateCells.reserve(static_cast<std::size_t>(state.ItemCount));
        }
        std::string dateCell;
        int linesToDateCell = 0;  // after a marker line: lines still to read up to its date cell
        while (!ctx.files.AtEnd(1)) {
            const std::string_view lines = ctx.files.ReadLines(1);
            std::size_t from = 0;
            while (from < lines.size()) {
                if (linesToDateCell > 0) {
                    const LineSpan span = LineAt(lines, from);
                    from = span.next;
                    if (--linesToDateCell > 0) continue;
                    TakeDateCell(span.In(lines), dateCell);
                    if (state.NameCount >= kMaxItems) throw StepError("the listing holds more than 32767 image names");
                    MakeImageName(state, dateCell, 1);
                    ++state.NameCount;
                    state.ImageNames.push_back(state.LastImageName);
                    state.DateCells.push_back(dateCell);
                    continue;
                }
                const std::size_t hit = lines.find(rule->marker, from);
                if (hit == std::string_view::npos) break;
                const LineSpan span = LineAround(lines, from, hit);
                from = span.next;
                if (span.In(lines).find(kGreyFtpText) == std::string_view::npos) linesToDateCell = rule->distance;
            }
        }
        if (linesToDateCell > 0) {
            throw StepError("the file ends " + std::to_string(rule->distance - linesToDateCell) +
                            " line(s) after a date-cell marker, before the date cell");
        }
        state.ItemCount = state.NameCount;
        channels.Close(1);
    });
    state.RenamedItems = MakeNamesDistinct(state.ImageNames);

    std::error_code ec;
    if (!std::filesystem::remove(state.TempPath, ec) || ec) {
        throw StepError("Deleting " + state.TempPath + " failed" + (ec ? ": " + ec.message() : ""));
    }
}

} // namespace sg
