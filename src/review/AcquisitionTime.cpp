/*
 * Turns the date cell of a listing into ISO 8601 text. A Cursor walks the cell once from left to
 * right, and ParseAcquisitionTime chains its Take calls in the order of the cell's parts, so the
 * first mismatch ends the parse. The values are checked against the calendar only after the whole
 * cell has been consumed.
 */
#include "review/AcquisitionTime.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace sg::review {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A reader over the cell text: each Take* consumes what it reads or fails.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    bool TakeBlanks() {
        const std::size_t start = pos_;
        SkipBlanks();
        return pos_ > start;
    }
    bool Take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // minDigits..maxDigits decimal digits.
    bool TakeNumber(std::size_t minDigits, std::size_t maxDigits, int& value, std::size_t* digits = nullptr) {
        std::size_t n = 0;
        value = 0;
        while (pos_ < text_.size() && IsDigit(text_[pos_]) && n < maxDigits) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++n;
        }
        if (digits) *digits = n;
        // A digit left over fails the read, so "123" is not taken as day 12 followed by a stray 3.
        return n >= minDigits && !(pos_ < text_.size() && IsDigit(text_[pos_]));
    }
    bool TakeMonth(int& month) {
        // pos_ never passes the end of the text, so this subtraction cannot wrap around.
        if (text_.size() - pos_ < 3) return false;
        std::string name;
        for (std::size_t i = 0; i < 3; ++i) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_ + i])));
        }
        for (std::size_t i = 0; i < kMonths.size(); ++i) {
            if (kMonths[i] == name) {
                pos_ += 3;
                month = static_cast<int>(i) + 1;
                // A letter straight after the three fails the read: "Jan" passes, "January" does
                // not.
                return pos_ >= text_.size() || !std::isalpha(static_cast<unsigned char>(text_[pos_]));
            }
        }
        return false;
    }
    void SkipDigits() {
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as TakeMonth gives it, since it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month) - 1];
}

} // namespace

std::string ParseAcquisitionTime(std::string_view cell) {
    Cursor c(cell);
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    std::size_t yearDigits = 0;
    c.SkipBlanks();
    // The year's range of 2 to 4 digits would let three through, so that count is refused
    // separately.
    if (!c.TakeNumber(1, 2, day) || !c.TakeBlanks() || !c.TakeMonth(month) || !c.TakeBlanks() ||
        !c.TakeNumber(2, 4, year, &yearDigits) || yearDigits == 3) {
        return {};
    }
    // Blanks, a comma or both may part the date from the time, but one of them must be there:
    // "2000T10:22:33" is refused.
    const bool blanks = c.TakeBlanks();
    if (c.Take(',')) c.SkipBlanks();
    else if (!blanks) return {};
    if (!c.TakeNumber(1, 2, hour) || !c.Take(':') || !c.TakeNumber(2, 2, minute) || !c.Take(':') ||
        !c.TakeNumber(2, 2, second)) {
        return {};
    }
    if (c.Take('.')) c.SkipDigits();  // a fraction of a second
    c.SkipBlanks();
    if (!c.AtEnd()) return {};

    // This goes by the digits typed, not the value, and must precede the day check: "29 Feb 00" is
    // valid only because 00 has become the leap year 2000.
    if (yearDigits == 2) year += year >= 70 ? 1900 : 2000;
    if (day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) return {};

    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

} // namespace sg::review
