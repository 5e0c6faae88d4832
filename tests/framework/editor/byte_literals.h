// Byte offsets and counts written as numbers in tests (5_at, 3_bytes), and how a failing check
// prints them.
#pragma once

#include <ostream>

#include "framework/editor/core/byte_offset.h"

constexpr TByteOffset operator""_at(unsigned long long bytesFromStart) {
    return TByteOffset(static_cast<std::size_t>(bytesFromStart));
}

constexpr TByteCount operator""_bytes(unsigned long long count) {
    return TByteCount(static_cast<std::size_t>(count));
}

inline void PrintTo(TByteOffset at, std::ostream* out) {
    *out << "offset " << at.Bytes();
}

inline void PrintTo(TByteCount count, std::ostream* out) {
    *out << count.Count() << " bytes";
}
