// Fast scans over contiguous bytes, shared by the text buffer, the search and the editor's
// drawing: counting a byte, finding the last occurrence of a byte, a pair of bytes and a
// substring, measuring a
// run of printable ASCII. Portable: the C library's extensions are used where it has them,
// plain loops elsewhere.
#pragma once

#include <cstddef>

namespace byte_scan {

// Number of bytes equal to c in [p, p + n).
std::size_t Count(const char* p, std::size_t n, char c);

// The last byte equal to c in [p, p + n), or nullptr.
const char* FindLast(const char* p, std::size_t n, char c);

// The first occurrence of [needle, needle + m) in [p, p + n), or nullptr; m > 0.
const char* FindSubstring(const char* p, std::size_t n, const char* needle, std::size_t m);

// The first byte in [p, p + n) equal to a or b, or nullptr.
const char* FindEither(const char* p, std::size_t n, char a, char b);

// The first i in [0, n) at which p[i] is a1 or b1 and p[i + gap] is a2 or b2, or nullptr; the
// bytes up to p[n - 1 + gap] must be readable. Finds a text by two of its bytes at once (both
// cases of each when folding), so that few places need a full comparison.
const char* FindPair(const char* p, std::size_t n, std::size_t gap, char a1, char b1, char a2,
                     char b2);

// Number of bytes at the start of [p, p + n) that are printable ASCII (0x20 to 0x7E).
std::size_t PrintableAsciiLength(const char* p, std::size_t n);

}  // namespace byte_scan
