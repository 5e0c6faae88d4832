// TByteOffset and TByteCount: a position in a text's bytes (counted from its start) and a number
// of bytes. An offset moves by a count and two offsets differ by one; neither mixes with the
// other kinds (characters, screen columns) or with plain numbers but through a named conversion:
// the explicit constructors, Bytes(), Count() and BytesIn.
#pragma once

#include <compare>
#include <cstddef>
#include <string_view>

class TByteCount {
  public:
    constexpr TByteCount() = default;
    constexpr explicit TByteCount(std::size_t count) : N(count) {}

    constexpr std::size_t Count() const { return N; }

    constexpr TByteCount& operator+=(TByteCount other) {
        N += other.N;
        return *this;
    }
    constexpr TByteCount& operator-=(TByteCount other) {
        N -= other.N;
        return *this;
    }
    friend constexpr TByteCount operator+(TByteCount a, TByteCount b) {
        return TByteCount(a.N + b.N);
    }
    friend constexpr TByteCount operator-(TByteCount a, TByteCount b) {
        return TByteCount(a.N - b.N);
    }
    friend constexpr auto operator<=>(TByteCount, TByteCount) = default;

  private:
    std::size_t N = 0;
};

class TByteOffset {
  public:
    constexpr TByteOffset() = default;
    constexpr explicit TByteOffset(std::size_t bytesFromStart) : N(bytesFromStart) {}

    // The bytes before this offset.
    constexpr std::size_t Bytes() const { return N; }

    constexpr TByteOffset& operator+=(TByteCount count) {
        N += count.Count();
        return *this;
    }
    constexpr TByteOffset& operator-=(TByteCount count) {
        N -= count.Count();
        return *this;
    }
    // One byte on or back.
    constexpr TByteOffset& operator++() {
        ++N;
        return *this;
    }
    constexpr TByteOffset& operator--() {
        --N;
        return *this;
    }
    friend constexpr TByteOffset operator+(TByteOffset at, TByteCount count) {
        return TByteOffset(at.N + count.Count());
    }
    friend constexpr TByteOffset operator-(TByteOffset at, TByteCount count) {
        return TByteOffset(at.N - count.Count());
    }
    friend constexpr TByteCount operator-(TByteOffset to, TByteOffset from) {
        return TByteCount(to.N - from.N);
    }
    friend constexpr auto operator<=>(TByteOffset, TByteOffset) = default;

  private:
    std::size_t N = 0;
};

// The bytes a piece of text takes.
constexpr TByteCount BytesIn(std::string_view text) {
    return TByteCount(text.size());
}
