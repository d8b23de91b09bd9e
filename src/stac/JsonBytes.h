#pragma once
// The bytes of a JSON text read a block at a time, from a file or from
// memory, as nlohmann-json's parser takes them through an iterator pair.
// A number the parser could not hold (1e400, or an integer of hundreds of
// digits) would make it refuse the whole text; such a number is handed on as
// null, so that one item's odd field never makes a file of thousands unreadable.
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace sg::stac {

class JsonBytes {
public:
    // Reads `text` (which must outlive this).
    explicit JsonBytes(std::string_view text);
    // Reads the open file `file` from where it stands (the caller closes it).
    explicit JsonBytes(std::FILE* file);
    JsonBytes(const JsonBytes&) = delete;
    JsonBytes& operator=(const JsonBytes&) = delete;

    // True when reading the file failed (not at its end).
    bool ReadFailed() const { return readFailed_; }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;

        Iterator() = default;
        explicit Iterator(JsonBytes* bytes) : bytes_(bytes) {}
        const char& operator*() const { return bytes_->out_[bytes_->at_]; }
        Iterator& operator++() {
            ++bytes_->at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // Any iterator at the end equals the default one.
        bool operator==(const Iterator& other) const { return AtEnd() == other.AtEnd(); }

    private:
        bool AtEnd() const { return bytes_ == nullptr || !bytes_->Available(); }
        JsonBytes* bytes_ = nullptr;
    };

    Iterator begin() { return Iterator(this); }
    static Iterator end() { return Iterator(); }

private:
    // True when a byte is ready at at_, filling the next block when needed.
    bool Available() {
        return at_ < out_.size() || Fill();
    }
    bool Fill();
    // Whether the block's input is taken in; false at the end of all input.
    bool NextInput(std::string_view& block);
    void Take(char c);
    void FlushNumber();

    std::string_view text_;
    std::FILE* file_ = nullptr;
    std::string buffer_;   // the block read from the file
    std::string out_;      // the bytes handed on, of the current block
    std::size_t at_ = 0;   // the next of out_
    std::string number_;   // a number being read, not handed on yet
    bool inString_ = false;
    bool escaped_ = false;
    bool ended_ = false;
    bool readFailed_ = false;
};

} // namespace sg::stac
