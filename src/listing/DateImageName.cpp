#include "listing/DateImageName.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "state/TextValues.h"

namespace sg::listing {
namespace {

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

} // namespace

void DateImageName(std::string_view dateText, std::size_t startPosition, std::string& name) {
    if (startPosition == 1 && UsualDate(dateText).Name(name)) return;
    std::string text(dateText);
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
    const std::size_t start = startPosition - 1;
    name.assign(text, std::min(start, text.size()), 13);
    name.append(".jpg");
}

std::string ImageNameOf(std::string_view dateText) {
    std::string name;
    DateImageName(dateText, 1, name);
    return name;
}

} // namespace sg::listing
