#pragma once
// Searches over a range of bytes for the few bytes a text step stops at, 16
// bytes at a time where the processor allows it.
#include <cstddef>

namespace sg {

// The first byte in [p, end) that is `a` or `b`; `end` when there is none.
const char* FindEither(const char* p, const char* end, char a, char b);

// The first place in [p, end) that is `a`, `b`, or the second byte of the pair
// `first` `second`: a pointer to `a` or `b`, or to the `second` of the pair;
// `end` when there is none.
const char* FindEitherOrPair(const char* p, const char* end, char a, char b, char first, char second);

// Where `part` (at least 2 bytes) first occurs in [p, end); `end` when it does not.
const char* FindBytes(const char* p, const char* end, const char* part, std::size_t size);

} // namespace sg
