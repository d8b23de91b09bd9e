#pragma once
// Text from outside (a server's Content-Type, an item's href, an error that
// quotes either) as the console may print it: every control character shown
// escaped, so that no escape sequence in it reaches the terminal.
#include <string>
#include <string_view>

namespace sg::cli {

// Each C0 control (0x00-0x1F), DEL (0x7F) and C1 control (U+0080-U+009F) as
// "\xNN" of its bytes, and so is every byte that is not part of valid UTF-8;
// printable UTF-8, Cyrillic included, stays as it is. A backslash stays too.
std::string TerminalText(std::string_view text);

} // namespace sg::cli
