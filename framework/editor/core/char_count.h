// TCharCount: a number of characters, or a character counted from 0 in a piece of text (a
// pattern, a replacement). Where characters take several bytes or columns it is neither a byte
// offset nor a screen column: it turns into neither, and into a plain number only through Count().
#pragma once

#include <compare>
#include <cstddef>

class TCharCount {
  public:
    constexpr TCharCount() = default;
    constexpr explicit TCharCount(std::size_t count) : N(count) {}

    constexpr std::size_t Count() const { return N; }

    constexpr TCharCount& operator+=(TCharCount other) {
        N += other.N;
        return *this;
    }
    constexpr TCharCount& operator++() {
        ++N;
        return *this;
    }
    friend constexpr TCharCount operator+(TCharCount a, TCharCount b) {
        return TCharCount(a.N + b.N);
    }
    friend constexpr TCharCount operator-(TCharCount a, TCharCount b) {
        return TCharCount(a.N - b.N);
    }
    friend constexpr auto operator<=>(TCharCount, TCharCount) = default;

  private:
    std::size_t N = 0;
};
