#include "state/TextValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "state/StepError.h"

namespace sg {

std::string NumberText(std::int16_t number) {
    char buf[8];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int>(number));
    return std::string(buf, res.ptr);
}

std::string NumberText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    if (number == 0) return "0";  // also -0
    // Plain decimal digits for ordinary magnitudes; the shortest round-trip form
    // with an exponent only for very large or very small ones (as 1E+20 would be).
    double mag = std::fabs(number);
    char buf[400];
    std::to_chars_result res;
    if (mag >= 1e15 || mag < 1e-5) {
        res = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::scientific);
    } else {
        res = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed);
    }
    if (res.ec != std::errc()) return "0";  // cannot happen with this buffer
    return std::string(buf, res.ptr);
}

namespace {

inline bool Skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
inline bool Digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

double NumericValue(std::string_view text) {
    // Collect the longest leading decimal number, skipping blanks, tabs and LFs.
    std::string num;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto next = [&]() -> int {  // next significant char, or -1; does not consume
        while (i < n && Skipped(text[i])) ++i;
        return i < n ? static_cast<unsigned char>(text[i]) : -1;
    };
    bool negative = false;
    int c = next();
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++i;
        c = next();
    }
    std::size_t mantissaDigits = 0;
    // Decimal exponent contribution of the digits: count of significant integer
    // digits, or minus the count of leading fraction zeros (for range decisions).
    long long intSignificant = 0;
    long long fracLeadingZeros = 0;
    bool seenNonZero = false;
    while (c >= 0 && Digit(static_cast<char>(c))) {
        if (c != '0') seenNonZero = true;
        if (seenNonZero) {
            num.push_back(static_cast<char>(c));
            ++intSignificant;
        }
        ++mantissaDigits;
        ++i;
        c = next();
    }
    if (c == '.') {
        ++i;
        c = next();
        bool fracStarted = false;
        std::string frac;
        while (c >= 0 && Digit(static_cast<char>(c))) {
            if (!seenNonZero && !fracStarted && c == '0') {
                ++fracLeadingZeros;
            } else {
                fracStarted = true;
            }
            frac.push_back(static_cast<char>(c));
            ++mantissaDigits;
            ++i;
            c = next();
        }
        if (!frac.empty()) {
            num.push_back('.');
            num += frac;
        }
    }
    if (mantissaDigits == 0) return 0.0;
    if (num.empty()) num = "0";
    // Exponent: taken only when at least one digit follows e/E and the sign.
    long long exponent = 0;
    bool hasExponent = false;
    if (c == 'e' || c == 'E') {
        std::size_t save = i;
        ++i;
        int d = next();
        bool expNegative = false;
        if (d == '+' || d == '-') {
            expNegative = d == '-';
            ++i;
            d = next();
        }
        if (d >= 0 && Digit(static_cast<char>(d))) {
            hasExponent = true;
            while (d >= 0 && Digit(static_cast<char>(d))) {
                if (exponent < 100000000) exponent = exponent * 10 + (d - '0');  // saturates
                ++i;
                d = next();
            }
            if (expNegative) exponent = -exponent;
        } else {
            i = save;
        }
    }
    if (hasExponent) {
        num.push_back('e');
        num += std::to_string(exponent);
    }
    double value = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: decide by the decimal magnitude of the number.
        long long magnitude = seenNonZero ? exponent + intSignificant : exponent - fracLeadingZeros;
        bool zeroDigits = true;
        for (char ch : num) {
            if (ch == 'e') break;
            if (ch >= '1' && ch <= '9') {
                zeroDigits = false;
                break;
            }
        }
        if (zeroDigits || magnitude <= 0) {
            value = 0.0;  // underflow: as close to zero as a double gets
        } else {
            throw StepError("The number \"" + std::string(text.substr(0, std::min<std::size_t>(text.size(), 64))) +
                            "\" is beyond the range of a real number");
        }
    } else if (res.ec != std::errc()) {
        value = 0.0;  // not expected: the collected text is always a valid number
    }
    if (std::isinf(value)) {
        throw StepError("The number \"" + std::string(text.substr(0, std::min<std::size_t>(text.size(), 64))) +
                        "\" is beyond the range of a real number");
    }
    return negative ? -value : value;
}

std::int16_t ToInt16(double value) {
    if (std::isnan(value)) {
        throw StepError("The value NaN cannot be converted to a 16-bit number");
    }
    double fl = std::floor(value);
    double diff = value - fl;
    double r;
    if (diff > 0.5) {
        r = fl + 1;
    } else if (diff < 0.5) {
        r = fl;
    } else {
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;  // half to even
    }
    if (!(r >= -32768.0 && r <= 32767.0)) {
        throw StepError("The value " + NumberText(value) +
                        " is outside the 16-bit range -32768..32767");
    }
    return static_cast<std::int16_t>(r);
}

bool Contains(std::string_view line, std::string_view pattern) {
    // "*text*": the text between the asterisks. A pattern without one or both of
    // the asterisks is taken as the text that remains (a plain substring test).
    if (!pattern.empty() && pattern.front() == '*') pattern.remove_prefix(1);
    if (!pattern.empty() && pattern.back() == '*') pattern.remove_suffix(1);
    return line.find(pattern) != std::string_view::npos;
}

namespace {

// Number of non-overlapping occurrences of `find` (not empty) in `text`.
std::size_t CountOccurrences(std::string_view text, std::string_view find) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(find); pos != std::string_view::npos;
         pos = text.find(find, pos + find.size())) {
        ++count;
    }
    return count;
}

} // namespace

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return std::string(text);
    std::size_t pos = text.find(find);
    if (pos == std::string_view::npos) return std::string(text);
    std::string out;
    if (replacement.size() > find.size()) {
        std::size_t count = CountOccurrences(text.substr(pos), find);
        out.reserve(text.size() + count * (replacement.size() - find.size()));
    } else {
        out.reserve(text.size());
    }
    std::size_t from = 0;
    while (pos != std::string_view::npos) {
        out.append(text.data() + from, pos - from);
        out.append(replacement.data(), replacement.size());
        from = pos + find.size();
        pos = text.find(find, from);
    }
    out.append(text.data() + from, text.size() - from);
    return out;
}

void ReplaceAllIn(std::string& text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return;
    std::string_view view(text);
    std::size_t pos = view.find(find);
    if (pos == std::string_view::npos) return;
    if (replacement.size() > find.size()) {
        // Grows: build the result once and take it.
        std::string out = ReplaceAll(view, find, replacement);
        text.swap(out);
        return;
    }
    // Same length or shorter: compact in place in one pass. The write position
    // never passes the read position, and the find text is searched in the
    // original bytes still ahead of the read position. `find` or `replacement`
    // may point into `text`: then they are copied first.
    const auto inText = [&](std::string_view part) {
        return !part.empty() && std::less_equal<const char*>()(text.data(), part.data()) &&
               std::less<const char*>()(part.data(), text.data() + text.size());
    };
    std::string findCopy, replacementCopy;
    std::string_view fnd = find, repl = replacement;
    if (inText(find)) fnd = findCopy.assign(find);
    if (inText(replacement)) repl = replacementCopy.assign(replacement);
    char* data = text.data();
    std::size_t size = text.size();
    std::size_t read = 0;
    std::size_t write = 0;
    std::string_view rest(data, size);
    while (pos != std::string_view::npos) {
        std::size_t chunk = pos - read;
        if (write != read && chunk > 0) std::memmove(data + write, data + read, chunk);
        write += chunk;
        if (!repl.empty()) std::memcpy(data + write, repl.data(), repl.size());
        write += repl.size();
        read = pos + fnd.size();
        pos = rest.find(fnd, read);
    }
    std::size_t tail = size - read;
    if (write != read && tail > 0) std::memmove(data + write, data + read, tail);
    write += tail;
    text.resize(write);
}

} // namespace sg
