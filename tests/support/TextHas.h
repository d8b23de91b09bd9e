#pragma once
// Whether a text holds a part anywhere: the check of the tests that read what
// a program wrote (its output, a file, a message) for one line or word.
#include <string>

namespace sg::test {

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace sg::test
