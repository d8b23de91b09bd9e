#pragma once
// Lines inside a block of whole lines as line reading in bulk gives it
// (FileChannels::ReadLines): each line but the block's last is followed by CR
// or CR LF, and an LF right after a CR belongs to that line end.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace sg {

struct LineSpan {
    std::size_t begin = 0;  // the line's first byte
    std::size_t end = 0;    // one past its last byte (its CR, or the block's end)
    std::size_t next = 0;   // where the line after it begins (the block's end at the last)

    std::string_view In(std::string_view block) const { return block.substr(begin, end - begin); }
};

// The line that begins at `from`, a line start before the block's end.
inline LineSpan LineAt(std::string_view block, std::size_t from) {
    LineSpan line;
    line.begin = from;
    const void* cr = std::memchr(block.data() + from, '\r', block.size() - from);
    if (cr == nullptr) {
        line.end = line.next = block.size();
        return line;
    }
    line.end = static_cast<std::size_t>(static_cast<const char*>(cr) - block.data());
    line.next = line.end + 1;
    if (line.next < block.size() && block[line.next] == '\n') ++line.next;
    return line;
}

// The line that holds byte `at` (no line end byte), found back from it to no
// further than `from`, a line start.
inline LineSpan LineAround(std::string_view block, std::size_t from, std::size_t at) {
    std::size_t begin = from;
    if (at > from) {
        if (const void* cr = ::memrchr(block.data() + from, '\r', at - from)) {
            begin = static_cast<std::size_t>(static_cast<const char*>(cr) - block.data()) + 1;
            if (begin < at && block[begin] == '\n') ++begin;
        }
    }
    LineSpan line = LineAt(block, at);
    line.begin = begin;
    return line;
}

// The block's last line.
inline std::string_view LastLine(std::string_view block) {
    std::size_t end = block.size();
    if (end > 0 && block[end - 1] == '\n' && end > 1 && block[end - 2] == '\r') {
        end -= 2;
    } else if (end > 0 && block[end - 1] == '\r') {
        end -= 1;
    }
    std::size_t begin = 0;
    if (const void* cr = ::memrchr(block.data(), '\r', end)) {
        begin = static_cast<std::size_t>(static_cast<const char*>(cr) - block.data()) + 1;
        if (begin < end && block[begin] == '\n') ++begin;
    }
    return block.substr(begin, end - begin);
}

} // namespace sg
