/*
 * Passes JSON through unchanged except for numbers, which are held back until their last character
 * is known and then handed on whole or as null. The iterator pulls bytes from the output block and
 * calls Fill when it runs out; Fill feeds input to Take one character at a time. String and number
 * state outlive a block, so a token may span two of them.
 */
#include "stac/JsonBytes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace sg::stac {
namespace {

constexpr std::size_t kBlock = 1 << 16;

bool InNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Whether the parser holds the number as a finite value: an integer of up to
// 20 digits as an integer, any other as a double.
bool Holdable(const std::string& number) {
    if (number.size() <= 20 && number.find_first_of(".eE") == std::string::npos) return true;
    // strtod sets errno only on an error, so an old value must be cleared.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    return std::isfinite(value) && !(errno == ERANGE && value != 0.0);
}

} // namespace

JsonBytes::JsonBytes(std::string_view text) : text_(text) {}

JsonBytes::JsonBytes(std::FILE* file) : file_(file) {}

bool JsonBytes::NextInput(std::string_view& block) {
    if (file_ == nullptr) {
        if (text_.empty()) return false;
        block = text_.substr(0, kBlock);
        text_.remove_prefix(block.size());
        return true;
    }
    buffer_.resize(kBlock);
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (got == 0) {
        if (std::ferror(file_)) readFailed_ = true;
        return false;
    }
    block = std::string_view(buffer_.data(), got);
    return true;
}

bool JsonBytes::Fill() {
    out_.clear();
    at_ = 0;
    // Loops because a block may yield nothing, as when it lies wholly inside one long number.
    while (out_.empty()) {
        if (ended_) return false;
        std::string_view block;
        if (!NextInput(block)) {
            ended_ = true;
            // A text that ends in a number, such as "12", has no later character to release it.
            FlushNumber();
            return !out_.empty();
        }
        out_.reserve(block.size() + 8);
        for (const char c : block) Take(c);
    }
    return true;
}

void JsonBytes::Take(char c) {
    if (inString_) {
        // An escaped quote does not end the string, and digits inside strings are left alone.
        if (escaped_) escaped_ = false;
        else if (c == '\\') escaped_ = true;
        else if (c == '"') inString_ = false;
        out_ += c;
        return;
    }
    if (!number_.empty()) {
        if (InNumber(c)) {
            number_ += c;
            return;
        }
        // The number goes out before the character that ended it: "[1e400,2]" becomes "[null,2]".
        FlushNumber();
    }
    if ((c >= '0' && c <= '9') || c == '-') {
        number_ += c;
        return;
    }
    if (c == '"') inString_ = true;
    out_ += c;
}

void JsonBytes::FlushNumber() {
    if (number_.empty()) return;
    out_ += Holdable(number_) ? number_ : std::string("null");
    number_.clear();
}

} // namespace sg::stac
